// The loudspeaker service's RTMP chunk stream as the loudspeaker channel reads it: its own
// NetConnection (over a link of the fuzzer's, not a socket) hands the service's calls to the
// channel's handlers (lines, private messages, ban lists, invitations, friends coming online, the
// service's orders), and what they give is shown on the message ticker, the loudspeaker page and
// the invitation boxes, laid out and painted. fuzz_rtmp reads the same stream with a connection
// whose client takes none of these calls.
//
// The first byte chooses how the rest is read (FuzzSession.h): whether the service first accepts
// the connect, and the size of the pieces the rest comes in.
#include <QApplication>

#include "FuzzScreen.h"
#include "FuzzSession.h"
#include "FuzzSignIn.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "channels/ChannelLog.h"
#include "channels/DaLaBa.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/MessageTicker.h"

namespace {

// The loudspeaker page on the screen, and the channel's hooks as the program installs them. Made
// once: a page takes far longer to make than a call to read.
struct Channel {
    Channel()
    {
        page = screen.page<DaLaBa>();
        screen.show();
        DaLaBaServerClass::Hooks hooks;
        hooks.alert = [](const QString&) {};
        hooks.notice = [](const QString&) {};
        // A yes/no box over the screen, as the program asks; nobody taps it.
        Alert::setHost(&screen);
        hooks.ask = [](const QString& message, const QString& title, std::function<void(bool)>) -> QObject* {
            return Alert::show(message, title, Alert::alertYesOrNo, nullptr, {}, true);
        };
        GlobalObject::dlbserver()->setHooks(hooks);
        // Connecting gives the connection the channel's calls; the ordered close drops its socket
        // without a retry. Each input then opens a session over the fuzzer's link.
        GlobalObject::dlbserver()->Connect();
        GlobalObject::dlbserver()->close();
    }

    ManualClock clock;
    FuzzScreen screen;
    DaLaBa* page = nullptr;
};

Channel* channel = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    // Every refused call is logged; at this rate that would be most of the time spent.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    signInForChannels();
    // Without a host the channel would not connect, and its connection would not take its calls.
    GlobalObject::setDaLaBaServer(QStringLiteral("127.0.0.1:1"));
    static Channel made;
    channel = &made;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A ticker of its own, gone with its lines: letting them cross the screen would take
    // hundreds of steps.
    auto* ticker = new MessageTicker(&channel->screen);
    feedSession(GlobalObject::dlbserver()->netConnection(), QStringLiteral("rtmp://127.0.0.1:1/dalabaserver"),
                [](const QByteArray&) {}, channel->clock, data, size);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    // The page puts its waiting lines on once a frame; here at once, so they are laid out.
    channel->page->txtMessages()->showWaiting();
    FuzzScreen::paint(&channel->screen);
    for (MyLabel* line : ticker->lines()) {
        line->textFitSize();
        FuzzScreen::paint(line);
    }
    qDeleteAll(ticker->lines());
    delete ticker;
    // The page is emptied with its button, and the boxes go as if their time had passed.
    channel->page->Clear();
    qDeleteAll(channel->screen.findChildren<AlertShow*>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
