/*
 * Builds the guide's buttons and text area and fills the area with pages from the web host. A
 * button goes through LoadHelp to LoadHtml, which starts a loader; its reply reaches
 * LoadHtmlComplete, which passes the body through HelpPage before it is laid out. Show takes the
 * same path for the front page, guarded by m_hadload. Closing only hides the widget, so the page
 * and any running request survive.
 */
#include "lobby/xinshouzhinan.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "lobby/HelpPage.h"
#include "platform/Clock.h"
#include "platform/UrlLoader.h"
#include "skins/SkinButton.h"
#include "skins/TextLabel.h"

namespace {

// A document that never fetches what a page refers to: pictures, style sheets and the like
// stay out, whatever their address (the default would read local files).
class ClosedDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

const QList<xinshouzhinan::Topic>& xinshouzhinan::topics()
{
    // The list order is the button order. The labels are UTF-8 and need fromUtf8, while the button
    // names and keys are plain ASCII.
    static const QList<Topic> list = {
        {"btnjingjian", "精简版", "jingjian"}, {"btnhuanjian", "欢简版", "huanjian"},
        {"btnbiaozhun", "标准版", "biaozhun"}, {"btnxinyue", "新月版", "xinyue"},
        {"btnyiyan", "遗言版", "yiyan"},       {"btntucheng", "屠边版", "tucheng"},
        {"btnbianyi", "变异版", "bianyi"},     {"btnkuanghuan", "狂欢版", "kuanghuan"},
        {"btnshuju", "数据道具", "shuju"},     {"btngonghui", "公会说明", "gonghui"},
        {"btnvip", "VIP特权", "vip"},          {"btndengji", "等级升级", "dengji"},
        {"btnmianfei", "金币奖励", "mianfei"},
    };
    return list;
}

QString xinshouzhinan::helpUrl(const QString& key)
{
    return QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/game/help/") + key
           + QStringLiteral(".html");
}

xinshouzhinan::xinshouzhinan(QWidget* parent)
    : QWidget(parent)
    , m_txthtml(new QTextEdit(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QHBoxLayout* row = nullptr;
    for (int i = 0; i < topics().size(); ++i) {
        // A new row starts at indexes 0, 4, 8 and 12, so thirteen topics give rows of 4, 4, 4 and
        // 1. Index 0 starts one too, so row is set before its first use.
        if (i % 4 == 0) {
            row = new QHBoxLayout;
            row->setSpacing(6);
            row->setAlignment(Qt::AlignLeft);
            column->addLayout(row);
        }
        const Topic& t = topics()[i];
        auto* b = new SkinButton(QStringLiteral("MainButton"), QString::fromUtf8(t.label), this);
        b->setObjectName(QLatin1String(t.button));
        b->setFixedSize(Size::GetHeight(120), Size::GetHeight(59));
        const QString key = QLatin1String(t.key);
        // The key is copied into the handler because the local ends with this pass of the loop.
        // The address is built at the click, with the web host valid then.
        connect(b, &SkinButton::clicked, this, [this, key] { LoadHelp(helpUrl(key)); });
        row->addWidget(b);
        m_buttons.insert(b->objectName(), b);
    }

    // The document must be replaced before the settings below: default font and margin belong to
    // the document and would be lost with the old one. As its parent, the text edit deletes it.
    m_txthtml->setDocument(new ClosedDocument(m_txthtml));
    m_txthtml->setReadOnly(true);
    // Neither selectable nor clickable: links in a page lead nowhere.
    m_txthtml->setTextInteractionFlags(Qt::NoTextInteraction);
    m_txthtml->setFrameShape(QFrame::NoFrame);
    m_txthtml->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: #CCCCCC; }"));
    m_txthtml->viewport()->setAutoFillBackground(false);
    QFont font(TextLabel::FontFamily);
    font.setPixelSize(Size::GetHeight(24));
    m_txthtml->setFont(font);
    m_txthtml->document()->setDefaultFont(font);
    m_txthtml->document()->setDocumentMargin(10);
    // Stands in the area until the first page arrives.
    m_txthtml->setPlainText(QStringLiteral("新手指南"));
    column->addWidget(m_txthtml, 1);
}

void xinshouzhinan::Show()
{
    show();
    if (!m_hadload) {
        LoadHtml(helpUrl(QStringLiteral("main")));
        // Set as soon as the request is started, whatever becomes of it. LoadHelp leaves it alone,
        // so a topic opened first does not replace the front page's fetch.
        m_hadload = true;
    }
}

void xinshouzhinan::LoadHelp(const QString& url)
{
    show();
    LoadHtml(url);
}

void xinshouzhinan::LoadHtml(const QString& url)
{
    // Each request has its own loader; replies are shown in the order they arrive.
    auto* loader = new UrlLoader(this);
    // With this widget as context, the handler is not called once the widget is gone. The loader
    // is still emitting here, so it is released with deleteLater and not deleted at once.
    connect(loader, &UrlLoader::complete, this, [this, loader] {
        LoadHtmlComplete(loader->data());
        loader->deleteLater();
    });
    // A failed request leaves the page on show as it was.
    connect(loader, &UrlLoader::ioError, loader, &QObject::deleteLater);
    // The time stamp makes the address vary, so that a cached copy of an earlier request does not
    // match. The url passed in must not have a query of its own, since "?t=" starts one.
    loader->load(url + QStringLiteral("?t=") + Global::timeStamp(Clock::now()));
}

void xinshouzhinan::LoadHtmlComplete(const QString& body)
{
    m_txthtml->setPlainText(QString());
    m_txthtml->setHtml(HelpPage::shown(body));
    m_txthtml->verticalScrollBar()->setValue(0);
}

void xinshouzhinan::Close()
{
    hide();
}
