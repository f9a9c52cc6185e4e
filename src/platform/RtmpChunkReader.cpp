#include "platform/RtmpChunkReader.h"

#include "platform/ByteCursor.h"

namespace {
constexpr quint32 ExtendedMarker = 0xFFFFFF;
constexpr qsizetype CompactAfter = 64 * 1024;
} // namespace

RtmpChunkReader::RtmpChunkReader(quint32 maxMessageSize)
    : m_maxMessageSize(maxMessageSize)
{
}

void RtmpChunkReader::feed(const QByteArray& bytes)
{
    if (failed())
        return;
    if (m_pos > CompactAfter) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(bytes);
}

bool RtmpChunkReader::setChunkSize(quint32 size)
{
    if (size == 0 || size > MaxChunkSize) {
        setError(QStringLiteral("chunk size %1 out of range").arg(size));
        return false;
    }
    m_chunkSize = size;
    return true;
}

void RtmpChunkReader::abort(quint32 chunkStreamId)
{
    auto it = m_streams.find(chunkStreamId);
    if (it != m_streams.end()) {
        it->partial.clear();
        it->started = false;
    }
}

void RtmpChunkReader::setError(const QString& why)
{
    if (m_error.isEmpty())
        m_error = why;
}

std::optional<RtmpMessage> RtmpChunkReader::next()
{
    RtmpMessage message;
    for (;;) {
        const int r = readChunk(message);
        if (r == 1)
            return message;
        if (r <= 0)
            return std::nullopt;
    }
}

int RtmpChunkReader::readChunk(RtmpMessage& out)
{
    if (failed())
        return -1;
    ByteCursor in(QByteArrayView(m_buffer).sliced(m_pos));
    const quint8 first = in.u8();
    if (in.failed())
        return 0;
    const quint8 format = first >> 6;
    quint32 csid = first & 0x3F;
    if (csid == 0)
        csid = 64 + in.u8();
    else if (csid == 1)
        csid = 64 + in.u8() + 256u * in.u8();
    if (in.failed())
        return 0;

    auto found = m_streams.constFind(csid);
    if (found == m_streams.constEnd() && format != 0) {
        setError(QStringLiteral("chunk stream %1 continues without a first header").arg(csid));
        return -1;
    }
    if (found == m_streams.constEnd() && m_streams.size() >= MaxChunkStreams) {
        setError(QStringLiteral("too many chunk streams"));
        return -1;
    }
    Stream s = found == m_streams.constEnd() ? Stream() : *found;
    if (format < 3 && s.started) {
        setError(QStringLiteral("new message on chunk stream %1 before the last one ended").arg(csid));
        return -1;
    }
    quint32 field = 0;
    if (format <= 2)
        field = in.u24();
    if (format <= 1) {
        s.length = in.u24();
        s.typeId = in.u8();
    }
    if (format == 0)
        s.streamId = in.u32le();
    if (in.failed())
        return 0;
    if (format <= 2)
        s.extended = field == ExtendedMarker;
    if (s.extended) {
        const quint32 ext = in.u32();
        if (in.failed())
            return 0;
        field = ext;
    }
    if (s.length > m_maxMessageSize) {
        setError(QStringLiteral("message of %1 bytes exceeds the limit").arg(s.length));
        return -1;
    }
    if (!s.started) {
        if (format == 0) {
            s.timestamp = field;
            s.delta = 0;
        } else if (format <= 2) {
            s.delta = field;
            s.timestamp += field;
        } else {
            s.timestamp += s.delta;
        }
    }
    const quint32 gathered = quint32(s.partial.size());
    const quint32 part = qMin(m_chunkSize, s.length - gathered);
    const QByteArray data = in.take(part);
    if (in.failed())
        return 0;
    m_pos += in.pos();

    s.partial.append(data);
    if (quint32(s.partial.size()) < s.length) {
        s.started = true;
        m_streams.insert(csid, s);
        return 2;
    }
    out.chunkStreamId = csid;
    out.timestamp = s.timestamp;
    out.typeId = s.typeId;
    out.streamId = s.streamId;
    out.payload = s.partial;
    s.partial.clear();
    s.started = false;
    m_streams.insert(csid, s);
    return 1;
}
