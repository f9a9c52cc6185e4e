/*
 * Packs JSON text into length-prefixed compressed frames and takes such frames apart again from
 * bytes that arrive in arbitrary pieces. append and appendFrom add to m_buffer, and next consumes
 * one frame per call by moving m_pos forward, so callers repeat it until it reports NeedMore.
 * Bytes before m_pos are spent; they go when compact runs or when the buffer is used up.
 */
#include "room/RoomFrameCodec.h"

#include <zlib.h>

#include <QIODevice>

#include "app/Global.h"

std::optional<QByteArray> RoomFrameCodec::encode(const QString& jsonText)
{
    const QByteArray body = Global::Compress(jsonText);
    if (body.isEmpty() || body.size() > MaxBody)
        return std::nullopt;
    // A body of 123 bytes gets the prefix "00123"; the size check above keeps the number within
    // five digits.
    QByteArray frame = QByteArray::number(body.size()).rightJustified(LengthDigits, '0');
    frame.append(body);
    return frame;
}

namespace {

// Inflates `size` bytes of `body` with `stream`, which is ready for a new zlib stream.
std::optional<QByteArray> inflateWith(z_stream& stream, const char* body, qsizetype size, qsizetype maxInflated)
{
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body));
    stream.avail_in = static_cast<uInt>(size);
    // Room messages inflate to a few times their size; start there and grow within the cap.
    QByteArray out;
    // A body of 1000 bytes starts with 4000 bytes of output and one of 10 with 256, in both cases
    // no more than the cap.
    out.resize(qMin<qsizetype>(maxInflated, qMax<qsizetype>(256, size * 4)));
    qsizetype produced = 0;
    int code = Z_OK;
    while (true) {
        if (produced == out.size()) {
            if (out.size() >= maxInflated) {
                code = Z_MEM_ERROR; // over the cap: a bomb, not a message
                break;
            }
            out.resize(qMin<qsizetype>(maxInflated, out.size() * 2));
        }
        // Set anew on each round, because the resize above may have moved the data.
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        code = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
        // Z_BUF_ERROR only says that no progress was possible, so it does not end the loop by
        // itself.
        if (code == Z_STREAM_END || (code != Z_OK && code != Z_BUF_ERROR))
            break;
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            code = Z_BUF_ERROR; // the stream stops before its end
            break;
        }
    }
    if (code != Z_STREAM_END)
        return std::nullopt;
    out.truncate(produced);
    return out;
}

} // namespace

struct RoomFrameCodec::Inflater {
    // zlib wants the allocator fields and next_in set before inflateInit; zeroed, they select its
    // default allocators.
    z_stream stream{};
    bool ready = false;
    Inflater() { ready = inflateInit(&stream) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

std::optional<QByteArray> RoomFrameCodec::inflateBody(const char* body, qsizetype size, qsizetype maxInflated)
{
    // The last byte is not part of the stream, so a body needs at least two bytes to hold any of
    // it.
    if (size < 2)
        return std::nullopt;
    Inflater inflater;
    if (!inflater.ready)
        return std::nullopt;
    return inflateWith(inflater.stream, body, size - 1, maxInflated);
}

RoomFrameCodec::RoomFrameCodec(qsizetype maxInflated)
    : m_inflater(std::make_unique<Inflater>())
    , m_maxInflated(maxInflated)
{
}

RoomFrameCodec::~RoomFrameCodec() = default;

void RoomFrameCodec::compact()
{
    // Waiting until half is spent keeps the move cheap: with 600 of 1000 bytes consumed, only 400
    // are shifted.
    if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
}

void RoomFrameCodec::append(const QByteArray& bytes)
{
    if (m_broken)
        return;
    compact();
    m_buffer.append(bytes);
}

qint64 RoomFrameCodec::appendFrom(QIODevice& device, qint64 max)
{
    if (m_broken || max <= 0)
        return 0;
    compact();
    const qsizetype had = m_buffer.size();
    m_buffer.resize(had + max);
    const qint64 read = device.read(m_buffer.data() + had, max);
    // Cuts the space made for `max` bytes back to what arrived; a failed read returns -1 and
    // counts as 0.
    m_buffer.resize(had + std::max<qint64>(0, read));
    return std::max<qint64>(0, read);
}

RoomFrameCodec::Result RoomFrameCodec::next()
{
    if (m_broken)
        return {Status::BadLength, {}};
    const qsizetype available = m_buffer.size() - m_pos;
    if (available < LengthDigits)
        return {};
    const char* head = m_buffer.constData() + m_pos;
    qsizetype length = 0;
    for (int i = 0; i < LengthDigits; ++i) {
        if (head[i] < '0' || head[i] > '9') {
            m_broken = true;
            return {Status::BadLength, {}};
        }
        length = length * 10 + (head[i] - '0');
    }
    // m_pos has not moved, so the same length field is read again once more bytes are there.
    if (available < LengthDigits + length)
        return {};
    std::optional<QByteArray> json;
    // The reset also clears whatever a failed frame left in the state. A length of 0 or 1 holds no
    // stream and ends as BadBody.
    if (length >= 2 && m_inflater->ready && inflateReset(&m_inflater->stream) == Z_OK)
        json = inflateWith(m_inflater->stream, head + LengthDigits, length - 1, m_maxInflated);
    // Moves on whether or not the body inflated: a length of "00010" skips 15 bytes. It must
    // follow the inflating, which reads from the buffer through `head`.
    m_pos += LengthDigits + length;
    if (m_pos == m_buffer.size()) {
        // Emptied, but its room is kept for the next bytes.
        m_buffer.resize(0);
        m_pos = 0;
    }
    if (!json)
        return {Status::BadBody, {}};
    return {Status::Message, std::move(*json)};
}

void RoomFrameCodec::clear()
{
    m_buffer.clear();
    m_pos = 0;
    m_broken = false;
}
