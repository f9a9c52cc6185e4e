/*
 * Feeds one command in one shape, with the table's READY frame ahead of each piece. Leaving the
 * room is noted through the screen's signals, since a marker behind such a command may not be
 * handled. reset() brings the player back in if needed.
 */
#include "RoomSweepCase.h"

#include "RoomSweep.h"
#include "room/ChatLogView.h"
#include "room/RoomConnection.h"
#include "room/RoomPrompts.h"

using namespace RoomTestKit;

namespace {

// The command's frames, each piece after the table as every run starts from; the bare parse
// reads only the command's own frames.
RoomFramesCase::Build afterTheTable(RoomDispatcher::Command command, RoomCommandShapes::Shape shape)
{
    const QByteArray table = FakeRoomServer::frame("READY", QJsonArray{seat(20001, 1), seat(viewerId, 0)});
    return [command, shape, table](qsizetype bytes) {
        HostileInputs::Frames piece = RoomSweep::frames(command, shape, bytes);
        // Only the wire bytes gain the table; the JSON size that build() reports leaves it out.
        piece.wire.prepend(table);
        return piece;
    };
}

} // namespace

RoomSweepCase::RoomSweepCase(RoomDispatcher::Command command, RoomCommandShapes::Shape shape)
    : RoomFramesCase(afterTheTable(command, shape))
{
    room().setPrompts(RoomPrompts::standard());
    const auto left = [this] { m_left = Clock::now(); };
    QObject::connect(&room(), &roomphone::hallRequested, left);
    QObject::connect(&room(), &roomphone::loginRequested, left);
}

void RoomSweepCase::reset()
{
    closeBoxes();
    // Entering again also makes a new link to watch, so it comes before the logs are cleared.
    if (!room().oSocket() || !room().isVisible())
        enter();
    room().teamLog()->clear();
    RoomFramesCase::reset();
}

std::optional<HostileCase::Clock::time_point> RoomSweepCase::markerHandled() const
{
    const std::optional<Clock::time_point> handled = RoomFramesCase::markerHandled();
    // The later time wins: a leave at 7 s outdoes a marker at 5 s, while an older leave gives way
    // to a newer marker.
    if (m_left && (!handled || *m_left > *handled))
        return m_left;
    return handled;
}
