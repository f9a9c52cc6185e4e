/*
 * Builds the topic handlers for one room screen; they are made in the order in which the class
 * declares its members, whatever the order of this list.
 */
#include "room/RoomTableCommands.h"

#include "room/RoomCourtship.h"
#include "room/RoomGiftHandlers.h"
#include "room/RoomRoleEvents.h"
#include "room/RoomSeatRequests.h"
#include "room/RoomTableControls.h"
#include "room/roomphone.h"

RoomTableCommands::RoomTableCommands(roomphone& room)
    : QObject(&room)
    , m_controls(new RoomTableControls(room))
    , m_seatRequests(new RoomSeatRequests(room))
    , m_gifts(new RoomGiftHandlers(room))
    , m_roleEvents(new RoomRoleEvents(room))
    , m_courtship(new RoomCourtship(room))
{
}
