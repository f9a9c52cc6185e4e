/*
 * Takes the user out of the room after idling before a game, or when the server sends OnDrop.
 * startAutoExit puts a timer into the room's autoexittimer, and on each tick OnCheckAutoExit
 * measures the time since lastlivetime; it stops the timer once a game runs or the user is sent
 * out.
 */
#include "room/RoomLeaveHandlers.h"

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"

RoomLeaveHandlers::RoomLeaveHandlers(roomphone& room)
    : m_room(room)
{
    m_room.dispatcher().setHandler(QStringLiteral("OnDrop"), [this](const QJsonValue& data) { OnDrop(data); });
}

void RoomLeaveHandlers::startAutoExit()
{
    // Drops an earlier timer first, so that a restart never leaves two running.
    stopAutoExit();
    m_room.autoexittimer = new Timer(60000, 0, &m_room);
    QObject::connect(m_room.autoexittimer, &Timer::timer, &m_room, [this] { OnCheckAutoExit(); });
    m_room.autoexittimer->start();
}

void RoomLeaveHandlers::stopAutoExit() { roomphone::dropTimer(m_room.autoexittimer); }

void RoomLeaveHandlers::OnCheckAutoExit()
{
    RoomState& state = m_room.state();
    if (!state.RoomInfo || !state.UserInfo) {
        // Without a room or a seat record there is nothing to judge.
        return;
    }
    const int step = state.RoomInfo->Step();
    if (step > 0) {
        stopAutoExit();
        return;
    }
    const double minutes = static_cast<double>(state.lastlivetime.msecsTo(Clock::now())) / 1000.0 / 60.0;
    // The check runs once a minute, so an exit can come up to a minute after its limit.
    if (minutes <= 3)
        return;
    const int position = RoomState::position(*state.UserInfo);
    QString message;
    if (position == 0) {
        message = QStringLiteral("系统检测到您超过3分钟没有入座，自动退出房间");
    } else {
        // A seat allows 10 minutes and a negative position is never put out: after 5 idle minutes
        // position 0 leaves, position 4 stays.
        if (minutes <= 10 || position < 0)
            return;
        message = QStringLiteral("系统检测到您超过10分钟占位没有活动，自动退出房间");
    }
    m_room.prompts().alert(message);
    // Stopped before leaving, so no later tick repeats the message.
    stopAutoExit();
    m_room.ToHall();
}

void RoomLeaveHandlers::OnDrop(const QJsonValue&)
{
    m_room.prompts().alert(QStringLiteral("由于您的账号刚进入了房间，您被请出了房间！"));
    m_room.Dispose();
    m_room.hide();
    emit m_room.loginRequested();
}
