#pragma once

#include <memory>

#include "RemoteHost.h"
#include "RoomFramesCase.h"
#include "TestCa.h"

class UrlLoader;

// Seat lists that name a table of new players frame after frame, through the room screen as
// RoomFramesCase takes them, with a web host over HTTPS (kept connections, on a thread of its
// own) serving every avatar: each frame starts 18 downloads, and a run lasts until every seat
// shows the picture of the player who sits there now, so the time, the heap and the stall count
// the downloads too. Its marker is a web-service call made as soon as the frames are taken; it
// counts as handled when the host has it, so the marker's delay says whether calls wait behind
// pictures.
class DownloadsCase : public RoomFramesCase {
public:
    DownloadsCase();
    ~DownloadsCase() override;

    void feed() override;
    bool addMarker() override;
    std::optional<Clock::time_point> markerHandled() const override;

private:
    TestCa m_ca;
    std::unique_ptr<RemoteHost> m_host;
    std::unique_ptr<UrlLoader> m_call;
    bool m_calls = false;
};
