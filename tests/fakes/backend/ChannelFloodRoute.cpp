/*
 * Waits for the first session of the channel's application, then sends the bytes and a ping once,
 * noting start, marker and answer. The session signal and the cue both try the send, so whichever
 * comes last triggers it.
 */
#include "ChannelFloodRoute.h"

#include <memory>

#include <QDateTime>
#include <QTimer>

#include "FakeRtmpServer.h"
#include "FloodCue.h"
#include "FloodNote.h"

namespace ChannelFloodRoute {

namespace {
const QString Kind = QStringLiteral("loudspeaker");
}

void install(FakeRtmpServer& rtmp, const QByteArray& chunks, FloodCue* cue)
{
    struct State {
        int session = 0;
        bool sent = false;
        qint64 markerSent = 0;
    };
    // Shared by the lambdas below, which outlive this call.
    auto state = std::make_shared<State>();
    const auto flood = [&rtmp, chunks, state, cue] {
        if (state->sent || !state->session || (cue && !cue->given()))
            return;
        state->sent = true;
        FloodNote::write(Kind, QStringLiteral("starts"));
        rtmp.sendRaw(state->session, chunks);
        state->markerSent = QDateTime::currentMSecsSinceEpoch();
        // The ping carries the low 32 bits of the millisecond clock.
        rtmp.sendPing(state->session, quint32(state->markerSent));
        FloodNote::write(Kind, QStringLiteral("marker-sent"));
    };
    QObject::connect(&rtmp, &FakeRtmpServer::sessionConnected, &rtmp, [&rtmp, state, flood](int id) {
        const FakeRtmpServer::Session* session = rtmp.session(id);
        // Only the first matching session is taken; later ones find the id set and are ignored.
        if (state->session || !session || session->app != QLatin1String("dalabaserver"))
            return;
        state->session = id;
        // After the connect's answer, which the server sends once this signal returns.
        QTimer::singleShot(0, &rtmp, flood);
    });
    if (cue)
        QObject::connect(cue, &FloodCue::cued, &rtmp, flood);
    QObject::connect(&rtmp, &FakeRtmpServer::pingAnswered, &rtmp, [state](int id) {
        if (id != state->session || !state->markerSent)
            return;
        // Cleared so that one answer is noted and later ones on this session are not.
        state->markerSent = 0;
        FloodNote::write(Kind, QStringLiteral("marker-answered"));
    });
}

} // namespace ChannelFloodRoute
