#pragma once

#include <QStringList>

class LocalBackend;

// Hostile inputs that the local backend serves on one of its routes in place of the demo's
// own, so that the running client can be measured against them (scripts/measure-client). Each
// flood is "KIND=FILE"; the file holds the bytes as they go on the wire (hostile_dump writes
// them). Without floods the backend is the demo as ever.
namespace HostileFloods {

// The kinds, for the option's help: "room", "loudspeaker" (also "invitations", which travel
// the same channel) and the kinds of WebFloodRoute.
QString kinds();
// Installs every flood on its route; what could not be installed, one sentence each. With
// `cued`, the room's and the channel's floods wait for a line on standard input as well
// (FloodCue).
QStringList install(LocalBackend& backend, const QStringList& floods, bool cued);

} // namespace HostileFloods
