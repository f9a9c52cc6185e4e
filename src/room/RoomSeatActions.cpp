/*
 * Creates the handlers for actions at the table, handing earlier ones to later ones; the header
 * must declare the members in this same order, because that order decides which is built first.
 */
#include "room/RoomSeatActions.h"

#include "room/RoomActionHandlers.h"
#include "room/RoomSelectionHandlers.h"
#include "room/RoomSheriffHandlers.h"
#include "room/RoomVoteHandlers.h"
#include "room/SeatActionRules.h"
#include "room/roomphone.h"

RoomSeatActions::RoomSeatActions(roomphone& room)
    : QObject(&room)
    , m_selections(new RoomSelectionHandlers(room))
    , m_votes(new RoomVoteHandlers(room, *m_selections))
    , m_sheriff(new RoomSheriffHandlers(room, *m_selections, *m_votes))
    , m_actions(new RoomActionHandlers(room, *m_selections))
    , m_taps(new SeatActionRules(room))
{
}
