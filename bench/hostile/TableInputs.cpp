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

QByteArray newPlayersEveryFrame(qsizetype bytes)
{
    QByteArray wire;
    qsizetype json = 0;
    for (int first = 70000; json < bytes; first += Seats) {
        const QByteArray text = QJsonDocument(ready(table(first))).toJson(QJsonDocument::Compact);
        wire += FakeRoomServer::frameOfText(text);
        json += text.size();
    }
    return wire;
}

} // namespace TableInputs
