#include "RoomBoxesCase.h"

#include <QCoreApplication>

#include "app/AlertShow.h"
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
    // Whatever is on show goes, as if its 5 seconds had passed.
    for (AlertShow* box : room().window()->findChildren<AlertShow*>())
        delete box;
    QCoreApplication::processEvents();
}
