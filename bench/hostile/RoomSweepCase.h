#pragma once

#include "RoomCommandShapes.h"
#include "RoomFramesCase.h"

// One command of the room's table in one shape, taken as RoomFramesCase takes frames, with the
// application's own message boxes. Every run starts with the table sent again (seat 1 taken, the
// viewer standing). Where the command sends the player out of the room (DROP, a kick of the
// viewer), nothing that follows is for this room, and the marker counts as handled when the room
// was left; the room is entered again before the next run.
class RoomSweepCase : public RoomFramesCase {
public:
    RoomSweepCase(RoomDispatcher::Command command, RoomCommandShapes::Shape shape);

    void reset() override;
    std::optional<Clock::time_point> markerHandled() const override;

private:
    std::optional<Clock::time_point> m_left;
};
