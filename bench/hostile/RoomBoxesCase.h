#pragma once

#include "RoomFramesCase.h"

// Room frames as RoomFramesCase takes them, with the application's own message boxes opening
// over the screen instead of prompts that are only recorded: what a box costs is measured.
class RoomBoxesCase : public RoomFramesCase {
public:
    explicit RoomBoxesCase(Build build);

    void feed() override;
    void reset() override;
};
