#pragma once

#include <QByteArray>

#include "HostileInputs.h"

// Seat lists a hostile room server sends to make the client fetch avatars, as the room server
// writes them (five digits of length, zlib JSON, one extra byte).
namespace TableInputs {

// One table of 18 players sitting, the viewer standing: 18 avatars to fetch and show.
QByteArray fullTable();
// Tables of 18 players each that nobody has seen before, frame after frame, to about `bytes` of
// JSON: every frame starts 18 new avatar downloads.
HostileInputs::Frames newPlayers(qsizetype bytes);
// The same frames as they go on the wire.
QByteArray newPlayersEveryFrame(qsizetype bytes);

} // namespace TableInputs
