#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Amf0Writer.h"
#include "platform/AmfValue.h"
#include "platform/RtmpMessage.h"

// A call a service makes to the client, as bytes, for feeding a client's connection without a
// server (tests, benchmarks): its name, no transaction, no command object, then the arguments.
namespace RtmpServiceCall {

enum class Encoding { Amf0, Amf3 };

// The call's body. AMF3 as the loudspeaker service writes it: a zero byte, then AMF0 values
// whose records switch to AMF3.
inline QByteArray body(Encoding encoding, const QString& name, const AmfList& arguments)
{
    Amf0Writer values(encoding == Encoding::Amf3);
    values.write(AmfValue::string(name));
    values.write(AmfValue::number(0));
    values.write(AmfValue::null());
    for (const AmfValue& argument : arguments)
        values.write(argument);
    return encoding == Encoding::Amf3 ? QByteArray(1, '\0') + values.bytes() : values.bytes();
}

// That body as one message on the command chunk stream.
inline RtmpMessage message(Encoding encoding, const QByteArray& body)
{
    RtmpMessage rtmp;
    rtmp.chunkStreamId = 3;
    rtmp.typeId = encoding == Encoding::Amf3 ? RtmpMessage::CommandAmf3 : RtmpMessage::CommandAmf0;
    rtmp.payload = body;
    return rtmp;
}

} // namespace RtmpServiceCall
