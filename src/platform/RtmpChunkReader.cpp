/*
 * Buffers the peer's bytes and cuts whole messages out of them. After feed, next calls readChunk
 * until a message completes or the bytes run out. A chunk is parsed from m_pos, and neither m_pos
 * nor its stream changes until header and data are all there, so a partial chunk is simply parsed
 * again later. Headers and gathered bytes live per chunk stream in m_streams, and the parts of an
 * aggregate wait in m_ready. The first error recorded stops further feeding and parsing.
 */
#include "platform/RtmpChunkReader.h"

#include <utility>
#include <vector>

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
    // Consumed bytes are removed only after more than 64 KiB have piled up, so the unread rest is
    // not moved on every call.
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
    // Applies from the next chunk read, so a size change must be handled before next() is called
    // again.
    m_chunkSize = size;
    return true;
}

void RtmpChunkReader::abort(quint32 chunkStreamId)
{
    auto it = m_streams.find(chunkStreamId);
    if (it != m_streams.end()) {
        // The header stays, so later chunks may still build on it.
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
    for (;;) {
        if (!m_ready.empty()) {
            RtmpMessage message = std::move(m_ready.front());
            m_ready.pop_front();
            return message;
        }
        RtmpMessage message;
        const int r = readChunk(message);
        if (r <= 0)
            return std::nullopt;
        // A 2 means the message is still unfinished, but its next chunk may already be buffered.
        if (r != 1)
            continue;
        if (message.typeId != RtmpMessage::Aggregate)
            return message;
        if (auto parts = splitAggregate(message))
            for (RtmpMessage& part : *parts)
                m_ready.push_back(std::move(part));
    }
}

std::optional<std::vector<RtmpMessage>> RtmpChunkReader::splitAggregate(const RtmpMessage& aggregate)
{
    std::vector<RtmpMessage> parts;
    ByteCursor in{QByteArrayView(aggregate.payload)};
    quint32 first = 0;
    while (!in.atEnd()) {
        const quint8 type = in.u8();
        const quint32 size = in.u24();
        const quint32 time = in.u24() | (quint32(in.u8()) << 24);
        in.u24();  // the part's own stream id: the aggregate's stream is the one it plays on
        if (in.failed() || size > quint32(in.remaining()))
            return std::nullopt;
        RtmpMessage part;
        part.chunkStreamId = aggregate.chunkStreamId;
        part.streamId = aggregate.streamId;
        part.typeId = type;
        part.payload = in.take(size);
        // The trailer must equal the part's size plus its 11 header bytes (1 + 3 + 4 + 3): a part
        // of 20 bytes ends with 31.
        const quint32 backPointer = in.u32();
        if (in.failed() || backPointer != size + 11)
            return std::nullopt;
        if (parts.empty())
            first = time;
        // Keeps the spacing between parts: in an aggregate at 1000, parts timed 40 and 60 come out
        // at 1000 and 1020.
        part.timestamp = aggregate.timestamp + (time - first);
        // An aggregate inside an aggregate is not something a server sends; it is not unpacked.
        if (type != RtmpMessage::Aggregate)
            parts.push_back(std::move(part));
    }
    return parts;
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

    const auto found = m_streams.constFind(csid);
    const bool known = found != m_streams.constEnd();
    if (!known && format != 0) {
        setError(QStringLiteral("chunk stream %1 continues without a first header").arg(csid));
        return -1;
    }
    // Entries are never removed, so idle streams count towards the limit too.
    if (!known && m_streams.size() >= MaxChunkStreams) {
        setError(QStringLiteral("too many chunk streams"));
        return -1;
    }
    const bool started = known && found->started;
    // Only the header is copied here; the bytes gathered so far stay where they are.
    Header h = known ? found->header : Header();
    // Only format 3 can continue an unfinished message; the others start a new one.
    if (format < 3 && started) {
        setError(QStringLiteral("new message on chunk stream %1 before the last one ended").arg(csid));
        return -1;
    }
    quint32 field = 0;
    if (format <= 2)
        field = in.u24();
    if (format <= 1) {
        h.length = in.u24();
        h.typeId = in.u8();
    }
    if (format == 0)
        h.streamId = in.u32le();
    if (in.failed())
        return 0;
    // Format 3 has no time field and keeps the stream's flag, so the extended field is read on its
    // chunks too.
    if (format <= 2)
        h.extended = field == ExtendedMarker;
    if (h.extended) {
        const quint32 ext = in.u32();
        if (in.failed())
            return 0;
        field = ext;
    }
    if (h.length > m_maxMessageSize) {
        setError(QStringLiteral("message of %1 bytes exceeds the limit").arg(h.length));
        return -1;
    }
    // Only a message's first chunk moves the time, or the delta would be added once per chunk. A
    // full header at 1000, then format 2 with 20, then format 3 gives 1000, 1020, 1040.
    if (!started) {
        if (format == 0) {
            h.timestamp = field;
            h.delta = 0;
        } else if (format <= 2) {
            h.delta = field;
            h.timestamp += field;
        } else {
            h.timestamp += h.delta;
        }
    }
    const quint32 gathered = known ? quint32(found->partial.size()) : 0;
    // Cannot underflow, as `partial` is empty between messages and shorter than the length within
    // one. A 300-byte message at chunk size 128 arrives as 128, 128 and 44.
    const quint32 part = qMin(m_chunkSize, h.length - gathered);
    if (in.remaining() < qsizetype(part))
        return 0;
    const qsizetype dataAt = m_pos + in.pos();
    m_pos = dataAt + part;

    // This may insert and rehash, so `found` must not be used from here on.
    Stream& s = m_streams[csid];
    s.header = h;
    s.partial.append(QByteArrayView(m_buffer).sliced(dataAt, part));
    if (quint32(s.partial.size()) < h.length) {
        s.started = true;
        return 2;
    }
    out.chunkStreamId = csid;
    out.timestamp = h.timestamp;
    out.typeId = h.typeId;
    out.streamId = h.streamId;
    out.payload = std::exchange(s.partial, QByteArray());
    s.started = false;
    return 1;
}
