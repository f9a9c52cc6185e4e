/*
 * Builds RTMP command calls as a service would write them, keeping two forms of each: the chunked
 * wire bytes and the plain AMF values. A call's values are written once into a body, the body is
 * wrapped in a message and chunked, and the AMF form is cut from the same body, so both forms
 * carry the same call.
 */
#include "SweepCalls.h"

#include "platform/Amf0Writer.h"
#include "platform/RtmpChunkWriter.h"

namespace SweepCalls {

namespace {

// The client takes no message over 1 MiB: a call stays a little under it.
constexpr qsizetype MaxMessage = 1024 * 1024 - 64;

// Writes the values in the order a command message needs: name, transaction, a null command
// object, then the arguments. In AMF3 a zero byte goes in front, which `amfOf` takes off again.
QByteArray body(const QString& call, const AmfList& arguments, Encoding encoding, double transaction)
{
    Amf0Writer values(encoding == Encoding::Amf3);
    values.write(AmfValue::string(call));
    values.write(AmfValue::number(transaction));
    values.write(AmfValue::null());
    for (const AmfValue& argument : arguments)
        values.write(argument);
    return encoding == Encoding::Amf3 ? QByteArray(1, '\0') + values.bytes() : values.bytes();
}

RtmpMessage message(const QByteArray& body, Encoding encoding)
{
    RtmpMessage rtmp;
    rtmp.chunkStreamId = 3;
    rtmp.typeId = encoding == Encoding::Amf3 ? RtmpMessage::CommandAmf3 : RtmpMessage::CommandAmf0;
    rtmp.payload = body;
    return rtmp;
}

// The values the AMF reader takes: the body without the AMF3 message's leading byte.
QByteArray amfOf(const QByteArray& body, Encoding encoding)
{
    return encoding == Encoding::Amf3 ? body.sliced(1) : body;
}

} // namespace

QString name(Encoding encoding)
{
    return encoding == Encoding::Amf3 ? QStringLiteral("amf3") : QStringLiteral("amf0");
}

QString name(const Shape& shape)
{
    return shape ? HostileCallArguments::name(*shape) : QStringLiteral("flood");
}

QList<Shape> shapes()
{
    QList<Shape> all;
    for (const HostileCallArguments::Shape shape : HostileCallArguments::shapes())
        all << shape;
    // The empty shape comes last and stands for the flood, so a loop over this list covers it too.
    return all << std::nullopt;
}

HostileInputs::Call single(const QString& call, const AmfList& arguments, Encoding encoding, double transaction)
{
    const QByteArray bytes = body(call, arguments, encoding, transaction);
    RtmpChunkWriter chunks;
    return {chunks.write(message(bytes, encoding)), amfOf(bytes, encoding)};
}

HostileInputs::Call build(const QString& call, const Shape& shape, Encoding encoding, qsizetype bytes)
{
    if (shape) {
        const HostileInputs::Call one = single(call, HostileCallArguments::shaped(*shape, std::min(bytes, MaxMessage)), encoding);
        // The cap above applies to the size asked of the arguments; this check is on the finished
        // AMF, with name, transaction and null included. At the limit of 1048512 bytes, AMF3's
        // leading byte still leaves the message 63 bytes under 1 MiB.
        if (one.amf.size() > MaxMessage)
            qFatal("a %s call of %lld bytes is past what the client takes", qPrintable(name(shape)),
                   static_cast<long long>(one.amf.size()));
        return one;
    }
    HostileInputs::Call calls;
    RtmpChunkWriter chunks;
    // Whole calls are added until the AMF, not the wire, reaches `bytes`, so the last one may run
    // past it and a size of 0 gives no calls. One chunk writer serves them all, as they form one
    // chunk stream.
    for (int n = 0; calls.amf.size() < bytes; ++n) {
        const QByteArray bytesOfCall = body(call, HostileCallArguments::ordinary(call, n), encoding, 0);
        calls.wire += chunks.write(message(bytesOfCall, encoding));
        calls.amf += amfOf(bytesOfCall, encoding);
    }
    return calls;
}

} // namespace SweepCalls
