// The room server's byte stream as a room screen reads it: the connection cuts it into frames
// and inflates them, the dispatcher parses each message, and the screen's real handlers act on
// it, timers included. Making a screen takes far longer than reading a message, so one screen
// serves a batch of inputs: each input enters the room afresh with empty logs (what a left room
// keeps), and every batch starts from a new sign-in, clock and screen.
//
// The first byte chooses how the rest is read:
//   bit 0 clear: raw wire bytes (five-digit lengths, zlib bodies), fed in pieces of
//                1 + (byte >> 2) * 23 bytes, as a socket would deliver them;
//   bit 0 set:   one JSON message per line, each framed as the server frames it, so the
//                fuzzer's changes reach the handlers instead of breaking the zlib stream.
//   bit 1:       the answer the player gives to every question the screen asks.
#include <QApplication>
#include <QPointer>
#include <QJsonObject>
#include <QTemporaryDir>

#include "FuzzInput.h"
#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/ManualClock.h"
#include "platform/SharedObject.h"
#include "room/RoomConnection.h"
#include "room/RoomFrameCodec.h"
#include "room/RoomLog.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"

namespace {

QTemporaryDir* settingsDir = nullptr;

void signIn()
{
    GlobalObject::tearDown();
    Size::setClient(640, 960);
    AppConfig config;
    config.dataDir = settingsDir->path();
    // Nothing the screen loads may leave the machine, nor reach a local backend's fixed ports.
    config.webHost = QStringLiteral("127.0.0.1:1");
    config.downloadHost = QStringLiteral("127.0.0.1:1");
    AppConfig::setCurrent(config);
    GlobalObject::setUserKey(QStringLiteral("K"));
    User* user = GlobalObject::LoginUser();
    user->setID(10001);
    user->setNickName(QStringLiteral("月下独行"));
    user->setUserLevel(QStringLiteral("0"));
    user->setZCS(QStringLiteral("100"));
    // Seats show their default picture: no avatar is fetched.
    GlobalObject::GlobalSO()->setValue("SLL", true);
}

// A room whose number gives no valid port, so the screen never opens a socket: what the server
// says arrives only through the connection's receive. Its voice stays off.
std::shared_ptr<RoomRecord> room()
{
    return std::make_shared<RoomRecord>(QJsonObject{{"ID", "99999"},
                                                    {"ServerIP", "127.0.0.1"},
                                                    {"FMSServer", "127.0.0.1:1"},
                                                    {"RoomName", "测试房间"},
                                                    {"Password", ""},
                                                    {"AudioType", "0"},
                                                    {"RoomVersion", "1"},
                                                    {"Protect", "false"},
                                                    {"RtID", "1"}});
}

void install(roomphone& screen, bool answer)
{
    RoomPrompts prompts;
    prompts.alert = [](const QString&) {};
    prompts.show = [](const QString&) {};
    prompts.ask = [answer](const QString&, const QString&, std::function<void(bool)> answered) { answered(answer); };
    prompts.askYesNoCancel = [answer](const QString&, const QString&, std::function<void(const QString&)> answered) {
        answered(answer ? QStringLiteral("event_alert_yes") : QStringLiteral("event_alert_no"));
    };
    screen.setPrompts(prompts);
    // The new-moon card's picture comes from the web host: not part of the room stream.
    screen.operations().ShowMoon = [] {};
}

// One message framed as the server frames it, its zlib stream made of stored blocks: the
// reader inflates it all the same, and the fuzzer's time goes to the handlers, not to deflate.
QByteArray storedFrame(const QByteArray& json)
{
    const QByteArray body = qCompress(json, 0).mid(4) + '\0';  // without qCompress's length prefix
    if (body.size() > RoomFrameCodec::MaxBody)
        return QByteArray();
    return QByteArray::number(body.size()).rightJustified(RoomFrameCodec::LengthDigits, '0') + body;
}

// The server's bytes, through the screen's own connection (gone once a handler left the room).
bool deliver(roomphone& screen, const QByteArray& bytes)
{
    RoomConnection* link = screen.oSocket();
    if (!link)
        return false;
    QPointer<RoomConnection> reader(link);
    reader->receive(bytes);
    // The reader hands a long input out in slices, one per turn of the event loop.
    for (int turns = 0; reader && reader->slicePending() && turns < 10000; ++turns)
        QCoreApplication::processEvents();
    // Calls the handlers queued; repaints are left to pile up (one per window) and never run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return true;
}

} // namespace

// Every input makes and frees many large blocks (documents, layouts, pictures); under the
// default quarantine of 256 MB most of the time went to the kernel mapping them in and out. A
// freed block is still held back long enough for a use after free within one input to show.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=32";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(*argc, *argv);
    Q_UNUSED(app);
    // Every malformed message is logged; at this rate that would be most of the time spent.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QTemporaryDir dir;
    settingsDir = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    constexpr int batch = 100;
    static int runs = 0;
    // Kept to the end of the process, like the application they need.
    static ManualClock* clock = nullptr;
    static roomphone* screen = nullptr;
    if (runs++ % batch == 0) {
        delete screen;
        delete clock;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        signIn();
        clock = new ManualClock;
        screen = new roomphone;
        // Laid out and polished as when shown, but kept off the offscreen desktop.
        screen->setAttribute(Qt::WA_DontShowOnScreen);
    }
    install(*screen, data[0] & 2);
    screen->publicLog()->clear();
    screen->teamLog()->clear();
    screen->loversLog()->clear();
    screen->Show(room());

    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    if (data[0] & 1) {
        for (const QByteArray& line : bytes.split('\n')) {
            if (!deliver(*screen, storedFrame(line)))
                break;
            clock->advance(700);
        }
    } else {
        const qsizetype piece = 1 + (data[0] >> 2) * 23;
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            if (!deliver(*screen, bytes.mid(at, piece)))
                break;
            clock->advance(300);
        }
    }
    // Whatever the handlers started runs out: turn timers, the moon card, the way out.
    clock->advance(90000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    screen->Dispose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
