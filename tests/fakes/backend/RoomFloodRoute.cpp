#include "RoomFloodRoute.h"

#include <memory>

#include <QJsonObject>
#include <QTimer>

#include "FakeRoomServer.h"
#include "FloodNote.h"

namespace RoomFloodRoute {

void install(FakeRoomServer& room, const QByteArray& frames)
{
    auto sent = std::make_shared<bool>(false);
    QObject::connect(&room, &FakeRoomServer::frameReceived, &room, [&room, frames, sent](const FakeRoomFrame& frame) {
        if (*sent || frame.command() != QLatin1String("INROOM"))
            return;
        *sent = true;
        // The room answers the entry after this signal: the flood follows that answer.
        QTimer::singleShot(0, &room, [&room, frames] {
            FloodNote::write(QStringLiteral("room"), QStringLiteral("starts"));
            room.sendRaw(frames);
            const QJsonObject guest{{"UserID", 20001}, {"Position", 1}, {"User", QJsonObject{{"NickName", "青衫客"}, {"Sex", true}}}};
            room.send(QStringLiteral("PUBLICMESSAGE"), QJsonObject{{"MSG", "标记"}, {"SendUser", guest}});
            FloodNote::write(QStringLiteral("room"), QStringLiteral("marker-sent"));
        });
    });
}

} // namespace RoomFloodRoute
