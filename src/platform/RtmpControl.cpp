/*
 * Applies the peer's control messages and sends the replies through m_send. handle either changes
 * the reader or answers at once, while received only adds to a total that acknowledge later
 * compares with the last one reported. Bytes therefore have to be counted before acknowledge is
 * called, and reset starts both totals afresh.
 */
#include "platform/RtmpControl.h"

#include "platform/ByteCursor.h"
#include "platform/RtmpChunkReader.h"

namespace {

constexpr quint32 ControlChunkStream = 2;

} // namespace

RtmpControl::RtmpControl(Sender send)
    : m_send(std::move(send))
{
}

void RtmpControl::reset()
{
    m_received = m_acked = 0;
    m_windowAck = DefaultWindow;
    // Zero stands for no size announced yet, so the first nonzero bandwidth request is answered.
    m_sentWindowAck = 0;
}

void RtmpControl::received(qint64 bytes)
{
    m_received += bytes;
}

void RtmpControl::acknowledge()
{
    // A window of 0 turns acknowledgements off. With the default, the first goes out once the
    // total reaches 2500000.
    if (m_windowAck == 0 || m_received - m_acked < m_windowAck)
        return;
    // Catches up with the whole total, so a burst spanning several windows gets one
    // acknowledgement.
    m_acked = m_received;
    QByteArray payload;
    // The field has 32 bits, so the reported total wraps after 4 GiB while m_received counts on.
    ByteWriter::u32(payload, quint32(m_received));
    send(RtmpMessage::Acknowledgement, payload);
}

void RtmpControl::announceChunkSize(quint32 size)
{
    QByteArray payload;
    ByteWriter::u32(payload, size);
    send(RtmpMessage::SetChunkSize, payload);
}

void RtmpControl::send(quint8 type, const QByteArray& payload)
{
    RtmpMessage message;
    message.chunkStreamId = ControlChunkStream;
    message.typeId = type;
    message.payload = payload;
    m_send(message);
}

bool RtmpControl::handle(const RtmpMessage& message, RtmpChunkReader& reader)
{
    ByteCursor in(message.payload);
    switch (message.typeId) {
    case RtmpMessage::SetChunkSize: {
        // The top bit is ignored: 0x80000080 reads as 128.
        const quint32 size = in.u32() & 0x7FFFFFFF;
        return !in.failed() && reader.setChunkSize(size);
    }
    case RtmpMessage::Abort: {
        const quint32 csid = in.u32();
        if (!in.failed())
            reader.abort(csid);
        return true;
    }
    case RtmpMessage::WindowAckSize: {
        const quint32 size = in.u32();
        if (!in.failed())
            m_windowAck = size;
        return true;
    }
    case RtmpMessage::SetPeerBandwidth: {
        const quint32 size = in.u32();
        // Repeating the same size gets no second answer.
        if (in.failed() || size == m_sentWindowAck)
            return true;
        m_sentWindowAck = size;
        QByteArray payload;
        ByteWriter::u32(payload, size);
        send(RtmpMessage::WindowAckSize, payload);
        return true;
    }
    case RtmpMessage::UserControl: {
        const quint16 event = in.u16();
        if (event == 6) {  // ping request: answer with its time stamp
            const quint32 time = in.u32();
            if (in.failed())
                return true;
            QByteArray payload;
            ByteWriter::u16(payload, 7);
            ByteWriter::u32(payload, time);
            send(RtmpMessage::UserControl, payload);
        }
        return true;
    }
    default:
        return true;
    }
}
