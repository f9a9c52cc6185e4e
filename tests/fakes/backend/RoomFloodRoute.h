#pragma once

#include <QByteArray>

class FakeRoomServer;

// Frames a hostile room server sends: once the viewer has entered the room (after the room's
// own answer), the frames of the file as they are, then an ordinary chat line as the marker that
// must still be handled in time.
namespace RoomFloodRoute {
void install(FakeRoomServer& room, const QByteArray& frames);
}
