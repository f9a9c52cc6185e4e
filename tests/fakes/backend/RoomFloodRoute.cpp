/*
 * Sends the frames and a marker chat line once, after the first INROOM frame from the client and,
 * where a cue is used, after the cue. Entry and cue may come in either order, as both run the same
 * guarded send.
 */
#include "RoomFloodRoute.h"

#include <memory>

#include <QJsonObject>
#include <QTimer>

#include "FakeRoomServer.h"
#include "FloodCue.h"
#include "FloodNote.h"

namespace RoomFloodRoute {

void install(FakeRoomServer& room, const QByteArray& frames, FloodCue* cue)
{
    struct State {
        bool entered = false;
        bool sent = false;
    };
    auto state = std::make_shared<State>();
    const auto flood = [&room, frames, state, cue] {
        // The client may have left by the time the cue comes, hence the check for one.
        if (state->sent || !state->entered || (cue && !cue->given()) || !room.hasClient())
            return;
        state->sent = true;
        FloodNote::write(QStringLiteral("room"), QStringLiteral("starts"));
        room.sendRaw(frames);
        const QJsonObject guest{{"UserID", 20001}, {"Position", 1}, {"User", QJsonObject{{"NickName", "青衫客"}, {"Sex", true}}}};
        room.send(QStringLiteral("PUBLICMESSAGE"), QJsonObject{{"MSG", "标记"}, {"SendUser", guest}});
        FloodNote::write(QStringLiteral("room"), QStringLiteral("marker-sent"));
    };
    QObject::connect(&room, &FakeRoomServer::frameReceived, &room, [&room, state, flood](const FakeRoomFrame& frame) {
        // Later entries are ignored, so entering again does not queue another send.
        if (state->entered || frame.command() != QLatin1String("INROOM"))
            return;
        state->entered = true;
        // The room answers the entry after this signal: the flood follows that answer.
        QTimer::singleShot(0, &room, flood);
    });
    if (cue)
        QObject::connect(cue, &FloodCue::cued, &room, flood);
}

} // namespace RoomFloodRoute
