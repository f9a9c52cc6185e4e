#pragma once

#include <vector>

#include "FamilyBench.h"
#include "HostileInputs.h"
#include "RoomCommandShapes.h"

// Families over every command of the room's dispatch table (`RoomDispatcher::commands()`), one
// for each shape of `RoomCommandShapes`: "sweep.room.<COMMAND>.<shape>". A command added to the
// table is swept without a line here.
namespace RoomSweep {

// The frames of `shape` for `command`, about `bytes` of JSON, each frame's body within what five
// digits of length can carry.
HostileInputs::Frames frames(const RoomDispatcher::Command& command, RoomCommandShapes::Shape shape, qsizetype bytes);

void addFamilies(std::vector<Family>& all);

} // namespace RoomSweep
