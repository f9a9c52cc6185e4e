#pragma once
// A room screen sitting at a table of the fake room server, with prompts that record what the
// player was told. Tests feed the server's commands and read the screen as a player would.

#include <memory>

#include "RoomTestKit.h"
#include "platform/ManualClock.h"
#include "platform/SharedObject.h"
#include "room/RoomControls.h"
#include "seats/RoomUser_ShuPing.h"

namespace RoomScreenFixture {

using namespace RoomTestKit;

struct Table {
    QTemporaryDir dir;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<FakeRoomServer> server;
    std::unique_ptr<roomphone> room;
    Prompts prompts;
    bool started = false;

    explicit Table(bool manualClock = true)
    {
        signIn(dir);
        // No avatar is fetched at the table tests: every seat shows its default picture.
        GlobalObject::GlobalSO()->setValue("SLL", true);
        if (manualClock)
            clock = std::make_unique<ManualClock>();
        server = std::make_unique<FakeRoomServer>();
        started = server->start();
        room = std::make_unique<roomphone>();
        room->resize(640, 960);
        prompts.install(*room);
    }

    ~Table()
    {
        room.reset();
        server.reset();
        clock.reset();
        GlobalObject::tearDown();
    }

    // Enters a room of the fake server that answers INROOM with `snap`.
    bool enter(const QJsonObject& snap, const QJsonObject& roomColumns = {})
    {
        if (!started)
            return false;
        server->on("INROOM", [this, snap](const FakeRoomFrame&) { server->send("INROOM", snap); });
        room->Show(roomFor(*server, roomColumns));
        return QTest::qWaitFor([this] { return countLine(room->publicLog(), enteredLine) == 1; }, 10000);
    }
    // Delivers one command as the server would, and waits until the screen has read it.
    void deliver(const QString& command, const QJsonValue& data)
    {
        room->OnCommand(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"command", command}, {"data", data}, {"index", 0}}).toJson(QJsonDocument::Compact)));
    }
    RoomControls& c() { return room->controls(); }
    RoomUser_ShuPing* seat(int n) { return room->controls().players.at(n - 1); }
    // The commands the server received after INROOM.
    QStringList sent() const
    {
        QStringList commands = server->commands();
        commands.removeAll(QStringLiteral("INROOM"));
        return commands;
    }
};

inline QJsonObject named(QJsonObject record, const QString& nick, bool male = true, const QString& level = "0")
{
    QJsonObject user = record.value("User").toObject();
    user.insert("NickName", nick);
    user.insert("Sex", male);
    user.insert("UserLevel", level);
    user.insert("LastLiveTime", "0");
    user.insert("UserID", record.value("UserID"));
    record.insert("User", user);
    return record;
}

inline bool shown(const QWidget* w) { return !w->isHidden(); }

} // namespace RoomScreenFixture
