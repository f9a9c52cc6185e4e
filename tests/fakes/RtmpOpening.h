#pragma once

#include <QByteArray>

#include "platform/Amf0Writer.h"
#include "platform/AmfValue.h"
#include "platform/RtmpChunkWriter.h"
#include "platform/RtmpHandshake.h"

// What an RTMP server sends to open a session, as bytes, for carrying a client's connection
// without a server (fuzzing, benchmarks).
namespace RtmpOpening {

// S0, S1 and S2: version 3 and two blocks the client does not check.
inline QByteArray handshake()
{
    return QByteArray(1, '\x03') + QByteArray(2 * RtmpHandshake::Size, '\0');
}

// "_result" for connect, as a voice server sends it, at the default chunk size.
inline QByteArray connectAccepted()
{
    Amf0Writer writer;
    writer.write(AmfValue::string(QStringLiteral("_result")));
    writer.write(AmfValue::number(1));
    writer.write(AmfValue::object({{QStringLiteral("fmsVer"), AmfValue::string(QStringLiteral("FMS/3,0,1,123"))}}));
    writer.write(AmfValue::object({{QStringLiteral("level"), AmfValue::string(QStringLiteral("status"))},
                                   {QStringLiteral("code"), AmfValue::string(QStringLiteral("NetConnection.Connect.Success"))}}));
    RtmpMessage message;
    message.chunkStreamId = 3;
    message.typeId = RtmpMessage::CommandAmf0;
    message.payload = writer.bytes();
    RtmpChunkWriter chunks;
    return chunks.write(message);
}

} // namespace RtmpOpening
