#pragma once

#include <QPointer>

#include "HostileCase.h"
#include "HostileInputs.h"
#include "RoomCommandShapes.h"
#include "RoomTestKit.h"

class RoomConnection;

// One command of the room's table in one shape, through a room screen's connection
// (`RoomConnection::receive`), the dispatcher and the real handlers, with the application's own
// message boxes, until the screen is painted. Every run starts with the table sent again (seat 1
// taken, the viewer standing). Its marker is a chat line from seat 1; where the command sends the
// player out of the room (DROP, a kick of the viewer), nothing that follows is for this room, and
// the marker counts as handled when the room was left; the room is entered again before the next
// run.
class RoomSweepCase : public HostileCase {
public:
    RoomSweepCase(RoomDispatcher::Command command, RoomCommandShapes::Shape shape);
    ~RoomSweepCase() override;

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    void reset() override;
    bool bare() override;
    bool addMarker() override;
    std::optional<Clock::time_point> markerHandled() const override;

private:
    void enter();
    void watchLink();

    RoomDispatcher::Command m_command;
    RoomCommandShapes::Shape m_shape;
    HostileInputs::Frames m_frames;
    RoomTestKit::Screen m_screen;
    QPointer<RoomConnection> m_watched;
    HostileInputs::Frames m_marker;
    std::optional<Clock::time_point> m_markerHandled;
    std::optional<Clock::time_point> m_left;
};
