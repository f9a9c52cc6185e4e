// Server-composed markup as the table logs and the labels lay it out, and the same text as a
// player's line (its first line taken as the sender's name) on the channel pages and the
// message ticker, laid out and painted.
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QVariantMap>

#include "FuzzInput.h"
#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/User.h"
#include "channels/ChannelLog.h"
#include "channels/ChatServerClass.h"
#include "channels/DaLaBa.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/MessageTicker.h"
#include "channels/ZhiDaoServerClass.h"
#include "channels/chat.h"
#include "channels/zhidao.h"
#include "platform/ChatLine.h"
#include "platform/ChatLineDocument.h"
#include "platform/ManualClock.h"
#include "platform/SharedObject.h"
#include "skins/ServerMarkup.h"
#include "skins/TextLabel.h"

namespace {

// The loudspeaker, chat and guide pages side by side, and the ticker over them, on a window laid
// out as when shown but kept off the offscreen desktop. Made once: a page takes far longer to
// make than a line to show.
struct Pages {
    Pages()
    {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(640, 960);
        loudspeaker = new DaLaBa(&window);
        talk = new chat(&window);
        guide = new zhidao(&window);
        for (QWidget* page : {static_cast<QWidget*>(loudspeaker), static_cast<QWidget*>(talk),
                              static_cast<QWidget*>(guide)})
            page->setGeometry(0, 0, 600, 900);
        ticker = new MessageTicker(&window);
        window.show();
    }

    ManualClock clock;
    QWidget window;
    DaLaBa* loudspeaker = nullptr;
    chat* talk = nullptr;
    zhidao* guide = nullptr;
    MessageTicker* ticker = nullptr;
};

Pages* pages = nullptr;

void paint(QWidget* widget)
{
    QImage image(widget->size().boundedTo(QSize(640, 960)), QImage::Format_ARGB32_Premultiplied);
    widget->render(&image);
}

// A line as each page composes it, laid out and painted; the pages and the ticker are empty again
// afterwards.
void showOnPages(const QString& user, const QString& text, int zdy)
{
    // A loudspeaker line reaches its page and the ticker alike.
    emit GlobalObject::dlbserver()->newmessage(MessageEvent(
        QStringLiteral("newmessage"), QVariantMap{{"user", user}, {"msg", text}, {"type", 1}, {"time", "9:5:7"}}));
    pages->talk->zdserver()->AddMessage({{"user", user}, {"text", text}});
    pages->guide->zdserver()->AddMessage({{"user", user}, {"text", text}, {"zdy", zdy}});
    for (ChannelLog* log :
         {pages->loudspeaker->txtMessages(), pages->talk->txtMessages(), pages->guide->txtMessages()}) {
        paint(log);
        log->clearLines();
    }
    for (MyLabel* line : pages->ticker->lines()) {
        line->textFitSize();
        paint(line);
    }
    // The ticker's lines cross the screen and are gone.
    pages->clock.advance(MessageTicker::MoveMs + MessageTicker::FrameMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    // Settings in a folder of their own; no channel ever has a host to connect to.
    static QTemporaryDir dir;
    AppConfig config;
    config.dataDir = dir.path();
    config.webHost = QStringLiteral("127.0.0.1:1");
    config.downloadHost = QStringLiteral("127.0.0.1:1");
    AppConfig::setCurrent(config);
    Size::setClient(640, 960);
    GlobalObject::setLoudspeakerFactory([](QObject* parent) { return new DaLaBaServerClass(parent); });
    GlobalObject::LoginUser()->setID(42);
    GlobalObject::LoginUser()->setNickName(QStringLiteral("小明"));
    GlobalObject::GlobalSO()->setValue("JINLABA", false);
    static Pages made;
    pages = &made;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = fuzzText(data, size);
    const QString filtered = ServerMarkup::filter(html);
    ChatLineDocument line;
    line.setHtml(filtered);
    line.setTextWidth(300);
    line.size();
    // The table log's own reader of the same markup.
    if (const std::optional<ChatLine> read = ChatLine::read(filtered)) {
        QTextLayout layout;
        QFont font;
        font.setPixelSize(22);
        read->layout(layout, font, 300);
        read->plainText();
    }
    TextLabel label;
    label.setMultiline(size % 2);
    label.setHtmlText(html);
    label.textFitSize();

    const qsizetype nameEnd = html.indexOf(QLatin1Char('\n'));
    showOnPages(nameEnd < 0 ? QString() : html.left(nameEnd), html.mid(nameEnd + 1), int(size % 3));
    return 0;
}
