#pragma once

#include <QObject>

class RoomActionHandlers;
class RoomSelectionHandlers;
class RoomSheriffHandlers;
class RoomVoteHandlers;
class SeatActionRules;
class roomphone;

// What a player does at the table through the seats' buttons, with the server's answers: made
// once with the room screen, after its seats.
class RoomSeatActions : public QObject {
    Q_OBJECT
public:
    explicit RoomSeatActions(roomphone& room);

    RoomSelectionHandlers& selections() { return *m_selections; }
    RoomVoteHandlers& votes() { return *m_votes; }
    RoomSheriffHandlers& sheriff() { return *m_sheriff; }
    RoomActionHandlers& actions() { return *m_actions; }

private:
    RoomSelectionHandlers* m_selections;
    RoomVoteHandlers* m_votes;
    RoomSheriffHandlers* m_sheriff;
    RoomActionHandlers* m_actions;
    SeatActionRules* m_taps;
};
