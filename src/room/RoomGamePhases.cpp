/*
 * Creates the handlers for the phases of a game, gives each the same room, and keeps plain
 * pointers to them; this object is a child of the room and is deleted with it.
 */
#include "room/RoomGamePhases.h"

#include "room/RoomEndHandlers.h"
#include "room/RoomMoonCard.h"
#include "room/RoomNightHandlers.h"
#include "room/RoomSpeechHandlers.h"
#include "room/RoomStartHandlers.h"
#include "room/RoomSurrenderHandlers.h"
#include "room/roomphone.h"

RoomGamePhases::RoomGamePhases(roomphone& room)
    : QObject(&room)
    , m_start(new RoomStartHandlers(room))
    , m_moon(new RoomMoonCard(room))
    , m_night(new RoomNightHandlers(room))
    , m_speech(new RoomSpeechHandlers(room))
    , m_surrender(new RoomSurrenderHandlers(room))
    , m_end(new RoomEndHandlers(room))
{
}
