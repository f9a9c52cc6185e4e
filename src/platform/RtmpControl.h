#pragma once

#include <functional>

#include <QByteArray>

#include "platform/RtmpMessage.h"

class RtmpChunkReader;

// The protocol control side of one RTMP connection: the chunk size and abort messages of the
// peer, acknowledgement of each window of bytes received, and the answers to bandwidth and
// ping requests. It owns no socket; what it has to say goes out through the sender it is given.
class RtmpControl {
public:
    using Sender = std::function<void(const RtmpMessage& message)>;
    static constexpr quint32 DefaultWindow = 2500000;

    explicit RtmpControl(Sender send);

    // A new connection: nothing received yet, the default window.
    void reset();
    // Counts bytes that came from the peer.
    void received(qint64 bytes);
    // Acknowledges what came so far once a whole window of it is unacknowledged.
    void acknowledge();
    // Tells the peer the chunk size of what we send from now on.
    void announceChunkSize(quint32 size);
    // One control message from the peer; false when it must end the connection (a chunk size
    // that `reader` refuses, or one cut short).
    bool handle(const RtmpMessage& message, RtmpChunkReader& reader);

private:
    void send(quint8 type, const QByteArray& payload);

    Sender m_send;
    qint64 m_received = 0;
    qint64 m_acked = 0;
    quint32 m_windowAck = DefaultWindow;
    quint32 m_sentWindowAck = 0;
};
