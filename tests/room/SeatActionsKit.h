#pragma once
// A game in progress at the fake room server's table, seen from seat 3, with helpers that read
// the seats' buttons as a player sees them and wait for what the table sent.

#include <memory>

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QLineEdit>

#include "RoomScreenFixture.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "room/RoomCodes.h"
#include "room/RoomSeatActions.h"
#include "room/RoomSelectionHandlers.h"
#include "skins/SkinButton.h"

namespace SeatActionsKit {

using namespace RoomScreenFixture;

// Twelve seats; the viewer (10001) on seat 3 with `identity`, seat 6 out of the game, the
// women on the even seats.
inline QJsonArray twelve(int identity, bool viewerAlive = true, bool viewerMale = true)
{
    QJsonArray users;
    for (int n = 1; n <= 12; ++n) {
        const bool me = n == 3;
        QJsonObject record = seat(me ? viewerId : 20000 + n, n, me ? identity : 5, me ? viewerAlive : n != 6);
        users.append(named(record, me ? QStringLiteral("月下独行") : QStringLiteral("玩家%1").arg(n),
                           me ? viewerMale : n % 2 == 1));
    }
    return users;
}

// True once every call queued before it has run: the present turn of the event loop is over,
// and with it what the table puts off to the turn's end (the seats' buttons).
inline bool turnEnded(QObject& context)
{
    const auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(&context, [ran] { *ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([ran] { return *ran; });
}

// Whether a player looking at the table would find `button` on top at its centre, once the
// turn of the event loop is over: the seats decide their buttons at its end.
inline bool offered(roomphone& room, QWidget* button) { return turnEnded(room) && onTop(room, button); }

// Names of the buttons seat n offers, in the tile's column order.
inline QStringList offeredOn(Table& t, int n)
{
    QStringList names;
    for (SkinButton* b : t.seat(n)->findChildren<SkinButton*>()) {
        if (offered(*t.room, b))
            names << (b->objectName().isEmpty() ? QStringLiteral("lian") : b->objectName());
    }
    if (offered(*t.room, t.seat(n)->txtqinglv))
        names << QStringLiteral("txtqinglv");
    return names;
}

// The frames the server received with `command`, once `count` of them have arrived.
inline QList<QJsonObject> waitSent(Table& t, const QString& command, int count = 1)
{
    const auto matching = [&] {
        QList<QJsonObject> found;
        for (const FakeRoomFrame& frame : t.server->received()) {
            if (frame.command() == command)
                found << frame.message;
        }
        return found;
    };
    // The caller compares what arrived; waiting in vain shows there as too few frames.
    [[maybe_unused]] const bool arrived = QTest::qWaitFor([&] { return matching().size() >= count; }, 3000);
    return matching();
}

inline QJsonObject dataObject(const QJsonObject& message)
{
    return QJsonDocument::fromJson(message.value("data").toString().toUtf8()).object();
}

// Enters a running game (`step` > 0) in phase `status` and shows the table.
inline bool sitDown(Table& t, const QJsonArray& users, int step, int status, const QJsonObject& columns = {})
{
    if (!t.enter(snapshot(users, step, status), columns))
        return false;
    t.room->show();
    t.room->state().actiontime = Clock::now();
    t.room->seatActions().selections().UpdateRoomUserAction();
    return QTest::qWaitForWindowExposed(t.room.get());
}

} // namespace SeatActionsKit
