#pragma once
// Shared set-up of the room tests: a signed-in user, a room record pointing at a fake room
// server, seat records, prompts that record what the player would have been told, and a room
// screen with a fake server of its own.

#include <functional>
#include <memory>
#include "TestFailure.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "FakeRoomServer.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "room/RoomConnection.h"
#include "room/RoomLog.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"

namespace RoomTestKit {

inline constexpr int viewerId = 10001;

// A fresh sign-in state: user key "K", user 10001, settings in a throw-away folder.
inline void signIn(const QTemporaryDir& dir)
{
    GlobalObject::tearDown();
    Size::setClient(640, 960);
    AppConfig config;
    config.dataDir = dir.path();
    AppConfig::setCurrent(config);
    GlobalObject::setUserKey(QStringLiteral("K"));
    User* user = GlobalObject::LoginUser();
    user->setID(viewerId);
    user->setNickName(QStringLiteral("月下独行"));
    user->setUserLevel(QStringLiteral("0"));
    user->setZCS(QStringLiteral("100"));
}

// A room whose server is `server` on 127.0.0.1: the room number is the port less 19820.
inline std::shared_ptr<RoomRecord> roomFor(const FakeRoomServer& server, const QJsonObject& more = {})
{
    QJsonObject columns{{"ID", QString::number(server.port() - 19820)},
                        {"ServerIP", "127.0.0.1"},
                        {"RoomName", "测试房间"},
                        {"Password", ""},
                        {"AudioType", "0"},
                        {"RoomVersion", "1"},
                        {"Protect", "false"},
                        {"RtID", "1"}};
    for (auto it = more.begin(); it != more.end(); ++it)
        columns.insert(it.key(), it.value());
    return std::make_shared<RoomRecord>(columns);
}

inline QJsonObject seat(int userId, int position, int identity = 0, bool alive = true)
{
    return QJsonObject{{"UserID", userId},     {"Position", position}, {"Identity", identity},
                       {"Alive", alive},       {"TuoGuan", false},     {"IsMaster", false},
                       {"JingZhang", false},   {"HadLeft", false},     {"CH", false},
                       {"User", QJsonObject{{"NickName", QStringLiteral("玩家%1").arg(userId)}, {"Sex", true}}}};
}

// The n-th line of ordinary table chat, from the twelve seats in turn.
inline QJsonObject chatLine(int n)
{
    const int position = n % 12 + 1;
    return QJsonObject{{"MSG", QStringLiteral("第%1句，今晚我是好人，大家相信我，<b>别投我</b>").arg(n)},
                       {"SendUser", seat(20000 + position, position)}};
}

inline QJsonObject snapshot(const QJsonArray& users, int step = 0, int status = 0, int currentFayan = 0)
{
    return QJsonObject{{"RoomUsers", users}, {"Step", step},         {"Status", status},
                       {"YesNo", true},      {"LastMoon", ""},       {"CunZhangDead", false},
                       {"StartTime", "2026-12-16 20:00:00"},         {"CurrentFayan", currentFayan}};
}

// Message boxes as the player would have seen them; questions get `answer`.
struct Prompts {
    QStringList alerts;
    QStringList shows;
    QStringList questions;
    QStringList titles; // of the questions, in the same order
    bool answer = true;
    bool answerQuestions = true;
    // The answer to the questions with a cancel button: Alert::YES, NO or CANCEL.
    QString threeWayAnswer = QStringLiteral("event_alert_yes");

    void install(roomphone& room)
    {
        RoomPrompts prompts;
        prompts.alert = [this](const QString& message) { alerts << message; };
        prompts.show = [this](const QString& message) { shows << message; };
        prompts.ask = [this](const QString& message, const QString& title, std::function<void(bool)> answered) {
            questions << message;
            titles << title;
            if (answerQuestions)
                answered(answer);
        };
        prompts.askYesNoCancel = [this](const QString& message, const QString& title,
                                         std::function<void(const QString&)> answered) {
            questions << message;
            titles << title;
            if (answerQuestions)
                answered(threeWayAnswer);
        };
        room.setPrompts(prompts);
    }
};

// Everything `room` has sent to `server` so far, known to be complete up to now: a marker frame
// written on the room's own link after work the act left queued has run arrives after all of it,
// so a command missing here was not sent before the marker. When the act closed the room's link,
// all it sent is what the server read up to the close. A send the act put off on a timer that is
// not yet due comes later: `sentOnceTimersRanOut` catches that too. Fails the running test when
// the marker never comes on a link still up.
inline QStringList sentSoFar(roomphone& room, FakeRoomServer& server,
                             CallerLine caller = CallerLine::here())
{
    const QString marker = QStringLiteral("MARKER");
    QCoreApplication::processEvents();
    RoomConnection* link = room.oSocket();
    if (!link || !link->connected())
        return server.commandsUntilClosed(caller);
    link->send(QStringLiteral("{\"command\":\"%1\"}").arg(marker));
    return server.commandsBefore(marker, caller);
}

// How far `sentOnceTimersRanOut` moves the program's clock: past every timer a room starts.
inline constexpr qint64 runOutMs = 10 * 60 * 1000;

// Everything `room` sends for what was done so far, whenever it would send it: the program's
// clock (the test's ManualClock, which drives every Timer) moves past every timer the act may have
// started, then `sentSoFar` writes its marker after all that they sent. For the checks that an act
// sent nothing; the table's time has moved on afterwards. Without a manual clock only what is
// due now is covered.
inline QStringList sentOnceTimersRanOut(roomphone& room, FakeRoomServer& server,
                                        CallerLine caller = CallerLine::here())
{
    if (ManualClock* clock = Clock::manual())
        clock->advance(runOutMs);
    return sentSoFar(room, server, caller);
}

inline int countLine(const RoomLog* log, const QString& line) { return static_cast<int>(log->lines().count(line)); }

inline bool shown(const QWidget* w) { return !w->isHidden(); }

// Whether a finger at the centre of `w` lands on it (or on one of its children) on `screen`:
// false when `w` is hidden, covered or off the screen.
inline bool onTop(QWidget& screen, QWidget* w)
{
    QWidget* top = screen.childAt(w->mapTo(&screen, w->rect().center()));
    return top && (top == w || w->isAncestorOf(top));
}

// Whether the player sees `w` on `screen`, for pictures a finger passes through: more than a
// fifth of the solid pixels of `w` drawn alone are in the screen's picture at its place (a seat's
// buttons may lie across its out stamp). False when `w` is hidden, covered, partly off the
// screen or has nothing solid.
inline bool inPicture(QWidget& screen, QWidget* w)
{
    QImage own(w->size(), QImage::Format_ARGB32);
    own.fill(Qt::transparent);
    w->render(&own, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRect place(w->mapTo(&screen, QPoint(0, 0)), w->size());
    if (!screen.rect().contains(place))
        return false;
    const QImage seen = screen.grab(place).toImage().convertToFormat(QImage::Format_ARGB32);
    int solid = 0;
    int unchanged = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const QRgb pixel = own.pixel(x, y);
            if (qAlpha(pixel) != 255)
                continue;
            ++solid;
            if (seen.pixel(x, y) == pixel)
                ++unchanged;
        }
    }
    return solid > 0 && unchanged * 5 > solid;
}

inline const QString lostLine = QStringLiteral("检测到无法正常连接到服务器，请点“刷新”按钮重连！");
inline const QString enteringLine = QStringLiteral("正在进入房间，请稍候……");
inline const QString enteredLine = QStringLiteral("<font color=\"ffff00\">成功进入到房间！</font>");

// A room screen with recorded prompts and a fake room server of its own. A test class that
// derives from it calls open() in init() and close() in cleanup(), so that every test function
// starts from a fresh sign-in, server and screen; the settings folder lasts as long as the object.
struct Screen {
    QTemporaryDir dir;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<FakeRoomServer> server;
    std::unique_ptr<roomphone> room;
    Prompts prompts;
    bool started = false;

    // Signs in afresh and makes the clock (when the test drives time itself), the server and the
    // screen; false when the server could not listen.
    bool open(bool manualClock = false)
    {
        signIn(dir);
        if (manualClock)
            clock = std::make_unique<ManualClock>();
        server = std::make_unique<FakeRoomServer>();
        started = server->start();
        room = std::make_unique<roomphone>();
        prompts = Prompts();
        prompts.install(*room);
        return started;
    }
    void close()
    {
        room.reset();
        server.reset();
        clock.reset();
        GlobalObject::tearDown();
    }
    // Shows the room while its server answers INROOM with `reply`; returns at once.
    void showRoom(const QJsonValue& reply, const QJsonObject& roomColumns = {})
    {
        server->on("INROOM", [this, reply](const FakeRoomFrame&) { server->send("INROOM", reply); });
        room->Show(roomFor(*server, roomColumns));
    }
    // Enters the room that the server answers with `snap`; false when the entry never came.
    bool enter(const QJsonObject& snap, const QJsonObject& roomColumns = {})
    {
        if (!started)
            return false;
        showRoom(snap, roomColumns);
        return QTest::qWaitFor([this] { return countLine(room->publicLog(), enteredLine) == 1; }, 10000);
    }
    // Shows the room again and waits for its second entry request. The server accepts links in
    // the order they were opened, so by then a link the room had opened before shows in
    // connections(), and a frame sent on it in commands(). False when the request never came.
    bool enterAgain()
    {
        room->Show(roomFor(*server));
        return QTest::qWaitFor([this] { return server->commands().count(QStringLiteral("INROOM")) == 2; }, 10000);
    }
};

} // namespace RoomTestKit
