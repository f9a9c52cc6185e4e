/*
 * Chooses a header by comparing each message with the last one written on its chunk stream, then
 * cuts the payload into pieces of m_chunkSize. As m_last changes with every write, the results
 * must be sent in the order they were written, or the peer would apply deltas to the wrong
 * message.
 */
#include "platform/RtmpChunkWriter.h"

#include "platform/ByteCursor.h"

namespace {
constexpr quint32 ExtendedMarker = 0xFFFFFF;
} // namespace

bool RtmpChunkWriter::setChunkSize(quint32 size)
{
    if (size == 0 || size > MaxChunkSize)
        return false;
    m_chunkSize = size;
    return true;
}

void RtmpChunkWriter::writeBasicHeader(QByteArray& out, quint8 format, quint32 csid)
{
    const char fmt = char(format << 6);
    if (csid >= 2 && csid <= 63) {
        out.append(char(fmt | char(csid)));
    } else if (csid >= 64 && csid <= 319) {
        out.append(fmt).append(char(csid - 64));
    } else {
        // The offset id goes out low byte first: 400 becomes 336, sent as 0x50 then 0x01.
        const quint32 v = csid - 64;
        out.append(char(fmt | 1)).append(char(v & 0xFF)).append(char(v >> 8));
    }
}

QByteArray RtmpChunkWriter::write(const RtmpMessage& message)
{
    const quint32 length = quint32(message.payload.size());
    const auto previous = m_last.constFind(message.chunkStreamId);
    quint8 format = 0;
    quint32 field = message.timestamp;  // absolute for a full header, else the delta
    Last next{message.timestamp, 0, length, message.typeId, message.streamId, false};
    // Deltas are unsigned, so a timestamp that goes backwards needs a full header, as does a
    // change of stream.
    if (previous != m_last.constEnd() && previous->streamId == message.streamId
        && message.timestamp >= previous->timestamp) {
        const quint32 delta = message.timestamp - previous->timestamp;
        next.delta = delta;
        next.hasDelta = true;
        field = delta;
        // A one-byte header repeats the last delta; after a full header readers disagree on
        // what that delta is, so it is only used after a header that stated one.
        if (previous->length != length || previous->typeId != message.typeId)
            format = 1;
        else if (!previous->hasDelta || previous->delta != delta)
            format = 2;
        else
            format = 3;
    }
    m_last.insert(message.chunkStreamId, next);

    // Tests whichever value is sent, timestamp or delta. 0xFFFFFF itself must be extended, because
    // in the three-byte field it is the marker.
    const bool extended = field >= ExtendedMarker;
    QByteArray out;
    out.reserve(int(length + 16 + (length / m_chunkSize) * 8));
    writeBasicHeader(out, format, message.chunkStreamId);
    if (format <= 2)
        ByteWriter::u24(out, extended ? ExtendedMarker : field);
    if (format <= 1) {
        ByteWriter::u24(out, length);
        ByteWriter::u8(out, message.typeId);
    }
    if (format == 0)
        ByteWriter::u32le(out, message.streamId);
    // Written for format 3 as well, since the reader expects it whenever the stream's last header
    // was extended.
    if (extended)
        ByteWriter::u32(out, field);

    quint32 sent = 0;
    // Runs once even for an empty payload; 200 bytes at chunk size 128 go out as 128 and 72.
    for (;;) {
        const quint32 part = qMin(m_chunkSize, length - sent);
        out.append(message.payload.constData() + sent, part);
        sent += part;
        if (sent >= length)
            break;
        writeBasicHeader(out, 3, message.chunkStreamId);
        if (extended)
            ByteWriter::u32(out, field);
    }
    return out;
}
