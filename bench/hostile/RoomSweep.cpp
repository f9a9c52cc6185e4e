/*
 * Makes one benchmark family for each pair of room command and shape, and builds the frames such a
 * family feeds. Frames are made from JSON messages whose size limit is halved until each
 * compressed body fits its length field.
 */
#include "RoomSweep.h"

#include "FakeRoomServer.h"
#include "RoomSweepCase.h"
#include "room/RoomFrameCodec.h"

namespace RoomSweep {

HostileInputs::Frames frames(const RoomDispatcher::Command& command, RoomCommandShapes::Shape shape, qsizetype bytes)
{
    // A message whose frame would not fit five digits is built again in smaller messages: the
    // server could not send it either.
    for (qsizetype most = HostileCase::Piece;; most /= 2) {
        // Started afresh for each limit, so frames made before one that was too long are dropped.
        HostileInputs::Frames built;
        bool fits = true;
        for (const QByteArray& json : RoomCommandShapes::messages(command, shape, bytes, most)) {
            const QByteArray frame = FakeRoomServer::frameOfText(json);
            // The length digits are not part of the body they count.
            if (frame.size() - RoomFrameCodec::LengthDigits > RoomFrameCodec::MaxBody) {
                fits = false;
                break;
            }
            built.frames << frame;
            built.wire += frame;
            built.jsonBytes += json.size();
        }
        if (fits)
            return built;
        // Ends the halving: when 1024 fails, 512 is still tried, and its failure aborts.
        if (most < 1024)
            qFatal("no frame of %s fits five digits", command.name);
    }
}

void addFamilies(std::vector<Family>& all)
{
    for (const RoomDispatcher::Command& command : RoomDispatcher::commands()) {
        for (const RoomCommandShapes::Shape shape : RoomCommandShapes::shapes(command)) {
            const QString name = QStringLiteral("sweep.room.%1.%2").arg(QLatin1String(command.name),
                                                                        QLatin1String(RoomCommandShapes::name(shape)));
            all.push_back(family<RoomSweepCase>(name, command, shape));
        }
    }
}

} // namespace RoomSweep
