#pragma once

#include <QByteArray>
#include <QHash>

#include "platform/RtmpMessage.h"

// Cuts messages into chunks. Each message gets the smallest header that the previous message
// on its chunk stream allows (full, same stream, same length and type, or same delta too), and
// timestamps from 0xFFFFFF up go in the extended field, repeated on every continuation chunk.
class RtmpChunkWriter {
public:
    static constexpr quint32 DefaultChunkSize = 128;
    static constexpr quint32 MaxChunkSize = 0x7FFFFFFF;

    quint32 chunkSize() const { return m_chunkSize; }
    // Takes effect for the next message; 0 or sizes beyond MaxChunkSize are refused.
    bool setChunkSize(quint32 size);

    QByteArray write(const RtmpMessage& message);

    static void writeBasicHeader(QByteArray& out, quint8 format, quint32 chunkStreamId);

private:
    struct Last {
        quint32 timestamp = 0;
        quint32 delta = 0;
        quint32 length = 0;
        quint8 typeId = 0;
        quint32 streamId = 0;
        bool hasDelta = false;  // set by a header that carried a delta
    };

    quint32 m_chunkSize = DefaultChunkSize;
    QHash<quint32, Last> m_last;
};
