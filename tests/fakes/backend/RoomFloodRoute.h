#pragma once

#include <QByteArray>

class FakeRoomServer;
class FloodCue;

// Frames a hostile room server sends: once the viewer has entered the room (after the room's
// own answer; given a cue, once that is given too), the frames of the file as they are, then an
// ordinary chat line as the marker that must still be handled in time.
namespace RoomFloodRoute {
void install(FakeRoomServer& room, const QByteArray& frames, FloodCue* cue);
}
