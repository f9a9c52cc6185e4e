#pragma once

#include <memory>
#include <optional>

#include <QByteArray>

class QIODevice;

// The room protocol's framing, over bytes only: five ASCII digits of body length, then the body.
// A body is a zlib stream of UTF-8 JSON followed by one extra byte that the length counts (the
// client's is the 0 byte that Global::Compress appends; the server's may be anything and is
// never inflated).
//
// The reader keeps what has arrived and hands out one result per frame. The length field is
// checked as soon as its five bytes are there; a frame whose body does not inflate is dropped
// alone, since its length still says where the next frame begins.
class RoomFrameCodec {
public:
    static constexpr int LengthDigits = 5;
    static constexpr qsizetype MaxBody = 99999;

    // The frame of one JSON text; no value when the body would not fit five digits.
    static std::optional<QByteArray> encode(const QString& jsonText);
    // Inflates a received body without its last byte; no value for a corrupt, truncated or
    // over-large stream (the inflated size is capped at `maxInflated`).
    static std::optional<QByteArray> inflateBody(const char* body, qsizetype size, qsizetype maxInflated);

    enum class Status {
        NeedMore,    // wait for more bytes
        Message,     // `json` holds the inflated UTF-8 text of one message
        BadBody,     // one frame was dropped; the reader goes on with the next
        BadLength,   // the length field is not five digits: the stream cannot be followed
    };
    struct Result {
        Status status = Status::NeedMore;
        QByteArray json;
    };

    explicit RoomFrameCodec(qsizetype maxInflated);
    ~RoomFrameCodec();
    RoomFrameCodec(const RoomFrameCodec&) = delete;
    RoomFrameCodec& operator=(const RoomFrameCodec&) = delete;

    void append(const QByteArray& bytes);
    // Reads at most `max` bytes of `device` straight into the buffer; returns how many it read.
    qint64 appendFrom(QIODevice& device, qint64 max);
    // The next frame, if complete. After BadLength the reader stays broken until `clear`.
    Result next();
    void clear();
    qsizetype buffered() const { return m_buffer.size() - m_pos; }

private:
    struct Inflater;
    // Drops what was consumed when the buffer would otherwise grow, so it never holds more than
    // one frame's worth of old bytes.
    void compact();

    // One inflate state for every frame, reset between frames rather than built anew.
    std::unique_ptr<Inflater> m_inflater;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_maxInflated;
    bool m_broken = false;
};
