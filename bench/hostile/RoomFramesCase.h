#pragma once

#include <functional>

#include <QPointer>

#include "HostileCase.h"
#include "HostileInputs.h"
#include "RoomTestKit.h"

class RoomConnection;

// Frames through a room screen's connection (`RoomConnection::receive`, as the socket's bytes
// are taken), the dispatcher and the real handlers into the public log, shown on the screen: the
// slices run out, every waiting line is measured, and the screen is painted. Its marker is a
// chat line from seat 1. The room families and the sweep of the room's commands build on it.
class RoomFramesCase : public HostileCase {
public:
    using Build = std::function<HostileInputs::Frames(qsizetype bytes)>;
    explicit RoomFramesCase(Build build);
    ~RoomFramesCase() override;

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    void reset() override;
    bool bare() override;
    bool addMarker() override;
    std::optional<Clock::time_point> markerHandled() const override;

protected:
    roomphone& room() { return *m_screen.room; }
    // Enters the room (seat 1 taken, the viewer standing) and shows it.
    void enter();
    // Whatever box is on show goes, as if its 5 seconds had passed.
    void closeBoxes();

private:
    void watchLink();

    Build m_build;
    HostileInputs::Frames m_frames;
    RoomTestKit::Screen m_screen;
    QPointer<RoomConnection> m_watched;
    HostileInputs::Frames m_marker;
    std::optional<Clock::time_point> m_markerHandled;
};
