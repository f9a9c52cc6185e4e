#include "ChannelFloodRoute.h"

#include <memory>

#include <QDateTime>
#include <QTimer>

#include "FakeRtmpServer.h"
#include "FloodNote.h"

namespace ChannelFloodRoute {

namespace {
const QString Kind = QStringLiteral("loudspeaker");
}

void install(FakeRtmpServer& rtmp, const QByteArray& chunks)
{
    struct State {
        int session = 0;
        qint64 markerSent = 0;
    };
    auto state = std::make_shared<State>();
    QObject::connect(&rtmp, &FakeRtmpServer::sessionConnected, &rtmp, [&rtmp, chunks, state](int id) {
        const FakeRtmpServer::Session* session = rtmp.session(id);
        if (state->session || !session || session->app != QLatin1String("dalabaserver"))
            return;
        state->session = id;
        // After the connect's answer, which the server sends once this signal returns.
        QTimer::singleShot(0, &rtmp, [&rtmp, chunks, state, id] {
            FloodNote::write(Kind, QStringLiteral("starts"));
            rtmp.sendRaw(id, chunks);
            state->markerSent = QDateTime::currentMSecsSinceEpoch();
            rtmp.sendPing(id, quint32(state->markerSent));
            FloodNote::write(Kind, QStringLiteral("marker-sent"));
        });
    });
    QObject::connect(&rtmp, &FakeRtmpServer::pingAnswered, &rtmp, [state](int id) {
        if (id != state->session || !state->markerSent)
            return;
        state->markerSent = 0;
        FloodNote::write(Kind, QStringLiteral("marker-answered"));
    });
}

} // namespace ChannelFloodRoute
