#pragma once

#include <deque>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QString>

#include "platform/RtmpMessage.h"

// Reassembles messages from a chunk stream fed in pieces of any size. Limits are checked as
// soon as a header is read: a message longer than maxMessageSize, a header that refers to a
// chunk stream with no previous header, a new message on a chunk stream whose last message is
// unfinished, or more than MaxChunkStreams streams open at once is an error that ends the
// stream; after an error the reader yields nothing more. Each chunk is appended in place to its
// message, so reading costs time in proportion to the bytes, whatever the chunk size. An
// aggregate message is handed on as the messages it carries; a malformed one is dropped whole.
class RtmpChunkReader {
public:
    static constexpr quint32 DefaultMaxMessageSize = 1024 * 1024;
    static constexpr quint32 MaxChunkSize = 0x7FFFFFFF;
    static constexpr int MaxChunkStreams = 64;

    explicit RtmpChunkReader(quint32 maxMessageSize = DefaultMaxMessageSize);

    void feed(const QByteArray& bytes);
    // The next whole message, or none when more bytes are needed or after an error.
    std::optional<RtmpMessage> next();
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    qsizetype buffered() const { return m_buffer.size() - m_pos; }

    quint32 chunkSize() const { return m_chunkSize; }
    // The peer's Set Chunk Size; 0 or beyond MaxChunkSize is an error.
    bool setChunkSize(quint32 size);
    // The peer's Abort Message: drops what was gathered of the message on that chunk stream.
    void abort(quint32 chunkStreamId);

    // The messages an aggregate carries, each with the aggregate's stream and its own time
    // moved by the aggregate's; none when the body is malformed.
    static std::optional<std::vector<RtmpMessage>> splitAggregate(const RtmpMessage& aggregate);

private:
    struct Header {
        quint32 timestamp = 0;
        quint32 delta = 0;
        quint32 length = 0;
        quint8 typeId = 0;
        quint32 streamId = 0;
        bool extended = false;
    };
    struct Stream {
        Header header;
        bool started = false;
        QByteArray partial;
    };

    // 1: a message is ready in `out`; 0: need more bytes; -1: error; 2: a chunk was taken.
    int readChunk(RtmpMessage& out);
    void setError(const QString& why);

    std::deque<RtmpMessage> m_ready;  // what an aggregate carried, not yet handed out
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    quint32 m_chunkSize = 128;
    quint32 m_maxMessageSize;
    QHash<quint32, Stream> m_streams;
    QString m_error;
};
