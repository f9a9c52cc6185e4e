/*
 * Adds the standard prompts to the room's frames, paints the whole window so their boxes are
 * included, and closes them between runs.
 */
#include "RoomBoxesCase.h"

#include <QCoreApplication>

#include "room/RoomPrompts.h"

RoomBoxesCase::RoomBoxesCase(Build build)
    : RoomFramesCase(std::move(build))
{
    room().setPrompts(RoomPrompts::standard());
}

void RoomBoxesCase::feed()
{
    RoomFramesCase::feed();
    // The boxes are painted with the screen.
    room().window()->repaint();
}

void RoomBoxesCase::reset()
{
    RoomFramesCase::reset();
    closeBoxes();
    QCoreApplication::processEvents();
}
