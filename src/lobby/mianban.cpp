/*
 * Lays out a column of menu buttons beside a content area that holds all the pages, with at most
 * one opened at a time. Menu taps that carry a page key and outside calls to Show() meet in
 * ShowSystem(), which runs the old page's leaving step, hides every page, sets the title and opens
 * the new one. m_defaultshow ties this together: it names the page to leave next and the page to
 * reopen when no key is given. The buttons without a key run handlers of their own, and following
 * a friend hands the room to the lobby.
 */
#include "lobby/mianban.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "app/Alert.h"
#include "app/AppConfig.h"
#include "app/FirstView.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "channels/DaLaBa.h"
#include "channels/chat.h"
#include "channels/zhidao.h"
#include "lobby/SystemSet.h"
#include "lobby/homephone.h"
#include "lobby/xinshouzhinan.h"
#include "platform/Browser.h"
#include "profile/friend_.h"
#include "profile/usercenter.h"
#include "room/RoomRecord.h"
#include "shop/chongzhi.h"
#include "shop/choujiang.h"
#include "shop/daoju.h"
#include "skins/SkinButton.h"

namespace {

struct MenuEntry {
    const char* id;
    const char* label;
    const char* skin;
    const char* key; // the page it opens, or none for the four actions
};

// A key here must also stand in pages(), or a tap leaves the content area empty. The rows with a
// null key get their handlers in the constructor, which finds the buttons by these ids, so an id
// has to change in both places.
const MenuEntry Menu[] = {
    {"btnzhidao", "在线指导", "MainButton1", "zhidao"}, {"btnkefu", "在线客服", "MainButton", nullptr},
    {"btnzhinan", "新手指南", "MainButton", "zhinan"},  {"btndlb", "大喇叭", "MainButton", "dalaba"},
    {"btnliaotian", "聊天室", "MainButton", "chat"},    {"btnhaoyou", "好友中心", "MainButton", "haoyou"},
    {"btngeren", "个人中心", "MainButton", "geren"},    {"btnshezhi", "系统设置", "MainButton", "shezhi"},
    {"btnchongzhi", "充值中心", "MainButton", "chongzhi"}, {"btndaoju", "道具商城", "MainButton", "daoju"},
    {"btnchoujiang", "幸运抽奖", "MainButton", "choujiang"}, {"btnguanwang", "访问官网", "MainButton", nullptr},
    {"btntuichudenglu", "重新登陆", "MainButton", nullptr}, {"btnguanbiyouxi", "关闭游戏", "MainButton", nullptr},
};

} // namespace

// The constructor pairs this list by position with its list of widgets, so both must keep one
// order: entry 3, "haoyou", belongs to m_comfriend. The keys are also compared as literals in
// leaveLastPage() and openPage().
const QList<mianban::Page>& mianban::pages()
{
    static const QList<Page> list = {
        {"choujiang", "幸运抽奖"}, {"chat", "公共聊天室"}, {"zhidao", "在线指导咨询"}, {"haoyou", "好友管理中心"},
        {"chongzhi", "充值中心"},  {"daoju", "道具购买中心"}, {"geren", "个人中心"},   {"shezhi", "系统设置"},
        {"dalaba", "大喇叭"},      {"zhinan", "新手指南"},
    };
    return list;
}

mianban::mianban(FirstView* main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_lbsystem(new MyLabel(this))
    , m_close(new SkinButton(QStringLiteral("MainButton1"), QStringLiteral("X"), this))
    , m_systemcaozuo(new QWidget(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);

    auto* menu = new QVBoxLayout;
    menu->setSpacing(6);
    menu->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    for (const MenuEntry& e : Menu) {
        SkinButton* b = addMenuButton(QLatin1String(e.id), QString::fromUtf8(e.label), QLatin1String(e.skin));
        menu->addWidget(b, 0, Qt::AlignHCenter);
        if (e.key) {
            const QString key = QLatin1String(e.key);
            connect(b, &SkinButton::clicked, this, [this, key] { ShowSystem(key); });
        }
    }
    // These lookups go through the map that addMenuButton() fills, so they have to come after the
    // loop.
    connect(button(QStringLiteral("btnkefu")), &SkinButton::clicked, this, &mianban::btnkefu_clickHandler);
    connect(button(QStringLiteral("btnguanwang")), &SkinButton::clicked, this, &mianban::btnguanwang_clickHandler);
    connect(button(QStringLiteral("btntuichudenglu")), &SkinButton::clicked, this,
            &mianban::btntuichudenglu_clickHandler);
    connect(button(QStringLiteral("btnguanbiyouxi")), &SkinButton::clicked, this,
            &mianban::btnguanbiyouxi_clickHandler);
    row->addLayout(menu);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(Size::GetHeight(10), 0, 0, 0);
    auto* titleBar = new QHBoxLayout;
    m_lbsystem->setText(QStringLiteral("系统功能面板"));
    m_lbsystem->setTextAlign(QStringLiteral("left"));
    m_lbsystem->setColor(0xFFFFCC);
    m_lbsystem->setFontSize(Size::GetWidth(26));
    m_lbsystem->setMinimumWidth(Size::GetWidth(300));
    titleBar->addWidget(m_lbsystem, 0, Qt::AlignVCenter);
    titleBar->addStretch(1);
    // Both sides use the height scale, which keeps the button square when width and height scale
    // differently.
    m_close->setFixedSize(Size::GetHeight(50), Size::GetHeight(50));
    titleBar->addWidget(m_close, 0, Qt::AlignVCenter);
    connect(m_close, &SkinButton::clicked, this, &mianban::btnsystemclose_clickHandler);
    content->addLayout(titleBar);
    // The separator line is painted; this keeps its place.
    content->addSpacing(4);

    auto* area = new QVBoxLayout(m_systemcaozuo);
    area->setContentsMargins(10, 10, 10, 10);
    area->setAlignment(Qt::AlignCenter);
    // The pages are created once, as children of m_systemcaozuo, which deletes them with itself.
    // Switching only hides and shows them, so a page keeps its state unless its own Show() resets
    // it.
    m_comchoujiang = new choujiang(m_systemcaozuo);
    m_comchat = new chat(m_systemcaozuo);
    m_comzhidao = new zhidao(m_systemcaozuo);
    m_comfriend = new friend_(m_systemcaozuo);
    m_comchongzhi = new chongzhi(m_systemcaozuo);
    m_comdaoju = new daoju(m_systemcaozuo);
    m_comusercenter = new usercenter(m_systemcaozuo);
    m_comsystemset = new SystemSet(m_systemcaozuo);
    m_comdlb = new DaLaBa(m_systemcaozuo);
    m_comxinshou = new xinshouzhinan(m_systemcaozuo);
    const QList<QWidget*> children = {m_comchoujiang, m_comchat,      m_comzhidao,    m_comfriend, m_comchongzhi,
                                      m_comdaoju,     m_comusercenter, m_comsystemset, m_comdlb,    m_comxinshou};
    for (int i = 0; i < children.size(); ++i) {
        QWidget* page = children[i];
        // A hidden page gives up its room, so the one shown is centred by itself.
        QSizePolicy policy = page->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        page->setSizePolicy(policy);
        // Hidden from the start, so that no page is visible before ShowSystem() has chosen one.
        page->hide();
        area->addWidget(page, 1);
        m_pages.insert(QLatin1String(pages()[i].key), page);
    }
    content->addWidget(m_systemcaozuo, 1);
    row->addLayout(content, 1);

    // Following a friend runs the lobby's entry rules on the friend's room; the panel stays.
    connect(m_comfriend, &friend_::followRoom, this, [this](const std::shared_ptr<RoomRecord>& room) {
        // The cast yields null both without a main view and when the home view is not a homephone;
        // the request is then dropped.
        auto* lobby = qobject_cast<homephone*>(m_main ? m_main->homeview() : nullptr);
        if (!lobby || !room)
            return;
        // InRoom() takes its room from selectroom and returns at once when that is null, so the
        // assignment must come first. The lobby acts on the reply only while it is not hidden
        // itself.
        lobby->selectroom = room;
        lobby->InRoom();
    });
}

SkinButton* mianban::addMenuButton(const QString& id, const QString& label, const QString& skin)
{
    auto* b = new SkinButton(skin, label, this);
    b->setObjectName(id);
    b->setFixedSize(Size::GetWidth(100), Size::GetHeight(59));
    m_buttons.insert(id, b);
    return b;
}

void mianban::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int outline = Size::GetWidth(3);
    painter.setPen(QPen(QColor(255, 255, 255, int(0.5 * 255)), outline));
    painter.setBrush(QColor(0, 0, 0, int(0.7 * 255)));
    // A pen is centred on the path, so the box is drawn in by half its width: with an outline of 3
    // it starts at 1.5 and is 3 narrower than the widget, and the whole stroke stays inside.
    painter.drawRect(QRectF(outline / 2.0, outline / 2.0, width() - outline, height() - outline));
    painter.setPen(QPen(QColor(255, 255, 255, int(0.5 * 255)), 3));
    painter.setBrush(QColor(0x66, 0x66, 0x66, int(0.6 * 255)));
    painter.drawRect(QRectF(1.5, 1.5, Size::GetWidth(112), height() - 3));
    // The separator under the title bar, 98 % of the content column.
    const QRect area = m_systemcaozuo->geometry();
    painter.setPen(QPen(QColor(255, 255, 255, int(0.3 * 255)), 1));
    // Lies in the gap that the constructor leaves above the page area. With an area starting at
    // 130 and 500 wide, the line runs from 130 to 620.
    const int y = area.top() - 2;
    painter.drawLine(QPointF(area.left(), y), QPointF(area.left() + area.width() * 0.98, y));
}

// Closing the panel does not clear m_defaultshow, so an empty key brings back the page last asked
// for: after "daoju" and a close, Show with an empty key opens "daoju" again.
void mianban::Show(const QString& key)
{
    show();
    ShowSystem(key.isEmpty() ? m_defaultshow : key);
}

// Goes by m_defaultshow, not by what is visible. A panel closed on "chat" calls Hide() on that
// page at once, and again when ShowSystem() next runs, so these Hide() methods can be called twice
// for one Show().
void mianban::leaveLastPage()
{
    // Only the pages with a leaving step of their own are told.
    if (m_defaultshow == QLatin1String("chat"))
        m_comchat->Hide();
    else if (m_defaultshow == QLatin1String("zhidao"))
        m_comzhidao->Hide();
    else if (m_defaultshow == QLatin1String("choujiang"))
        m_comchoujiang->Hide();
}

void mianban::ShowSystem(const QString& key)
{
    // Has to run before m_defaultshow is overwritten, or the new page would get the leaving step
    // instead of the old one. Choosing the current page again also leaves and reopens it.
    leaveLastPage();
    m_defaultshow = key;
    for (QWidget* page : std::as_const(m_pages))
        page->hide();
    // With a key that is not in the list the loop ends without a match: every page stays hidden
    // and the title keeps its last text.
    for (const Page& p : pages()) {
        if (key == QLatin1String(p.key)) {
            m_lbsystem->setText(QString::fromUtf8(p.title));
            openPage(key);
            return;
        }
    }
}

// The named branches call Show() on the page's own type: friend_ needs the current room as an
// argument, and SystemSet is a plain QWidget that the SubPanel cast would turn into null. A new
// page must either be a SubPanel or get a branch here, otherwise it stays hidden.
void mianban::openPage(const QString& key)
{
    if (key == QLatin1String("haoyou"))
        m_comfriend->Show(GlobalObject::CurrentRoom());
    else if (key == QLatin1String("geren"))
        m_comusercenter->Show();
    else if (key == QLatin1String("shezhi"))
        m_comsystemset->Show();
    else if (key == QLatin1String("zhinan"))
        m_comxinshou->Show();
    else if (auto* page = qobject_cast<SubPanel*>(m_pages.value(key)))
        page->Show();
}

void mianban::ReLogin()
{
    if (m_main)
        m_main->ReLogin();
}

void mianban::btnsystemclose_clickHandler()
{
    hide();
    leaveLastPage();
}

void mianban::btnkefu_clickHandler()
{
    const QString message = QStringLiteral("为了获得更好的客服服务，请加") + AppConfig::current().kefuContact
                            + QStringLiteral(",点击“是”将发起匿名咨询！");
    // The callback captures nothing of the panel, so it needs no guard should the panel be gone
    // when the answer comes.
    Alert::show(message, QStringLiteral("友情提示"), Alert::alertYesOrNo, nullptr, [](const AlertEvent& event) {
        if (event.type == Alert::YES)
            Browser::open(AppConfig::current().kefuChatUrl);
    });
}

void mianban::btnguanwang_clickHandler()
{
    Browser::open(QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/"));
}

void mianban::btntuichudenglu_clickHandler()
{
    // The question may outlive the panel; the QPointer turns null when the panel is destroyed, and
    // the answer is then ignored.
    QPointer<mianban> self(this);
    Alert::show(QStringLiteral("确定要重新登陆吗？"), QStringLiteral("重新登陆"), Alert::alertYesOrNo, nullptr,
                [self](const AlertEvent& event) {
                    if (self && event.type == Alert::YES)
                        self->ReLogin();
                });
}

void mianban::btnguanbiyouxi_clickHandler()
{
    QPointer<mianban> self(this);
    Alert::show(QStringLiteral("确定要退出游戏吗？"), QStringLiteral("退出游戏"), Alert::alertYesOrNo, nullptr,
                [self](const AlertEvent& event) {
                    if (!self || event.type != Alert::YES)
                        return;
                    // A connected listener takes over the exit; with none, the signal would reach
                    // nobody, so the event loop is ended here with code 0. isSignalConnected() is
                    // protected in QObject, which ties this check to a member function.
                    if (self->isSignalConnected(QMetaMethod::fromSignal(&mianban::exitRequested)))
                        emit self->exitRequested(0);
                    else
                        QCoreApplication::exit(0);
                });
}
