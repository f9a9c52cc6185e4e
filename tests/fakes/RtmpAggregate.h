#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "platform/RtmpMessage.h"

// An aggregate message as an RTMP server packs one: parts one after another, each a header of
// its own (type, size, time), the body and a back pointer to the part's start.
namespace RtmpAggregate {

inline constexpr qsizetype PartHeader = 11;
inline constexpr qsizetype BackPointer = 4;

// What a part of `bodySize` bytes adds to an aggregate.
inline constexpr qsizetype partSize(qsizetype bodySize)
{
    return PartHeader + bodySize + BackPointer;
}

inline void appendPart(QByteArray& aggregate, quint8 typeId, const QByteArray& body, quint32 time = 0)
{
    const quint32 size = quint32(body.size());
    const char header[PartHeader] = {char(typeId),     char(size >> 16), char(size >> 8),  char(size),
                                     char(time >> 16), char(time >> 8),  char(time),       char(time >> 24),
                                     0,                0,                0};
    aggregate.append(header, PartHeader);
    aggregate += body;
    const quint32 back = size + PartHeader;
    const char pointer[BackPointer] = {char(back >> 24), char(back >> 16), char(back >> 8), char(back)};
    aggregate.append(pointer, BackPointer);
}

// The parts as one message on the command chunk stream.
inline RtmpMessage message(const QByteArray& aggregate)
{
    RtmpMessage rtmp;
    rtmp.typeId = RtmpMessage::Aggregate;
    rtmp.payload = aggregate;
    return rtmp;
}

} // namespace RtmpAggregate
