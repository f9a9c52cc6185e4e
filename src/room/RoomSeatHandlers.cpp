/*
 * Answers the ready button by hiding it before READY is sent with the user's ID, so it cannot be
 * clicked again meanwhile.
 */
#include "room/RoomSeatHandlers.h"

#include <QPushButton>

#include "room/roomphone.h"

RoomSeatHandlers::RoomSeatHandlers(roomphone& room)
    : m_room(room)
{
}

void RoomSeatHandlers::btnReady_Click()
{
    m_room.controls().btnReady->hide();
    m_room.sendCommand(QStringLiteral("READY"), m_room.state().UserID);
}
