/*
 * Builds the READY frames that seat a full table of players beside the viewer. One helper lays out
 * the seats from a first user id, another wraps them in the command, and the room server's framing
 * is applied last. Moving the first id on gives a table of new players.
 */
#include "TableInputs.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "FakeRoomServer.h"
#include "RoomTestKit.h"

namespace TableInputs {

namespace {

constexpr int Seats = 18;

QJsonArray table(int firstUserId)
{
    QJsonArray users{RoomTestKit::seat(RoomTestKit::viewerId, 0)};
    // Position 0 is the viewer's, so ids start at position 1: a first id of 60001 fills seats 1 to
    // 18 with 60001 to 60018.
    for (int position = 1; position <= Seats; ++position)
        users.append(RoomTestKit::seat(firstUserId + position - 1, position));
    return users;
}

QJsonObject ready(const QJsonArray& users)
{
    return QJsonObject{{"command", "READY"}, {"index", 0}, {"data", users}};
}

} // namespace

QByteArray fullTable()
{
    return FakeRoomServer::frameOfText(QJsonDocument(ready(table(60001))).toJson(QJsonDocument::Compact));
}

HostileInputs::Frames newPlayers(qsizetype bytes)
{
    HostileInputs::Frames frames;
    // The step of one table keeps ids from repeating: 70000 to 70017, then 70018 onwards. The size
    // counted is the JSON before framing, and the last table may pass it.
    for (int first = 70000; frames.jsonBytes < bytes; first += Seats) {
        const QByteArray text = QJsonDocument(ready(table(first))).toJson(QJsonDocument::Compact);
        frames.frames << FakeRoomServer::frameOfText(text);
        frames.wire += frames.frames.last();
        frames.jsonBytes += text.size();
    }
    return frames;
}

QByteArray newPlayersEveryFrame(qsizetype bytes)
{
    return newPlayers(bytes).wire;
}

} // namespace TableInputs
