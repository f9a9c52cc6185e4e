#pragma once
// A room screen sitting at a table of the fake room server, with prompts that record what the
// player was told. Tests feed the server's commands and read the screen as a player would.

#include <memory>

#include "RoomTestKit.h"
#include "platform/SharedObject.h"
#include "room/RoomControls.h"
#include "room/RoomSeatRefresh.h"
#include "seats/RoomUser_ShuPing.h"

namespace RoomScreenFixture {

using namespace RoomTestKit;

struct Table : Screen {
    explicit Table(bool manualClock = true)
    {
        open(manualClock);
        // No avatar is fetched at the table tests: every seat shows its default picture.
        GlobalObject::GlobalSO()->setValue("SLL", true);
        room->resize(640, 960);
    }
    ~Table() { close(); }

    // Delivers one command as the server would, and waits until the screen has read it.
    void deliver(const QString& command, const QJsonValue& data)
    {
        room->OnCommand(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"command", command}, {"data", data}, {"index", 0}}).toJson(QJsonDocument::Compact)));
    }
    RoomControls& c() { return room->controls(); }
    RoomUser_ShuPing* seat(int n) { return room->seats().GetPlayerChild(n); }
    // The commands the server received after INROOM.
    QStringList sent() const
    {
        QStringList commands = server->commands();
        commands.removeAll(QStringLiteral("INROOM"));
        return commands;
    }
    // The same, complete up to now: what is missing here was never sent.
    QStringList sentSoFar(CallerLine caller = CallerLine::here())
    {
        QStringList commands = RoomTestKit::sentSoFar(*room, *server, caller);
        commands.removeAll(QStringLiteral("INROOM"));
        return commands;
    }
    // The same once the table's timers have run out: nothing the act put off is missed either.
    QStringList sentOnceTimersRanOut(CallerLine caller = CallerLine::here())
    {
        QStringList commands = RoomTestKit::sentOnceTimersRanOut(*room, *server, caller);
        commands.removeAll(QStringLiteral("INROOM"));
        return commands;
    }
};

// Records the voice operations the table asks for, in place of the real voice link.
struct Voice {
    QStringList calls;
    void install(roomphone& room)
    {
        room.operations().Publish = [this](int flag) {
            calls << QStringLiteral("Publish(%1)").arg(flag);
            return true;
        };
        room.operations().Play = [this](int flag, int user) { calls << QStringLiteral("Play(%1,%2)").arg(flag).arg(user); };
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

// A chat line as the server relays it: the text and who said it.
inline QJsonObject chatMessage(int userId, int position, const QString& nick, const QString& text)
{
    return QJsonObject{{"MSG", text},
                       {"SendUser", QJsonObject{{"UserID", userId}, {"Position", position},
                                                {"User", QJsonObject{{"NickName", nick}, {"UserID", userId}}}}}};
}

// The table the chat tests talk at: the viewer in seat 3 and 七号 (20007) in seat 7, both wolves.
inline QJsonArray chatTable()
{
    return QJsonArray{named(seat(viewerId, 3, 1), "月下独行"), named(seat(20007, 7, 1), "七号")};
}

} // namespace RoomScreenFixture
