// The RTMP chunk stream as a peer sends it after the handshake: reassembly, aggregates, the
// control messages (chunk size, abort, acknowledgement window, ping) and the command messages'
// AMF, read as the connection reads them. The first byte splits the input into feeds.
#include <limits>

#include "FuzzInput.h"
#include "platform/Amf0Reader.h"
#include "platform/Loose.h"
#include "platform/RtmpChunkReader.h"
#include "platform/RtmpControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype piece = 1 + data[0] * 17;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    RtmpChunkReader reader;
    RtmpControl control([](const RtmpMessage&) {});
    for (qsizetype at = 0; at < bytes.size() && !reader.failed(); at += piece) {
        control.received(qMin(piece, bytes.size() - at));
        control.acknowledge();
        reader.feed(bytes.mid(at, piece));
        while (const auto message = reader.next()) {
            if (message->typeId >= RtmpMessage::SetChunkSize && message->typeId <= RtmpMessage::SetPeerBandwidth) {
                if (!control.handle(*message, reader))
                    return 0;
                continue;
            }
            QByteArrayView body(message->payload);
            if (message->typeId == RtmpMessage::CommandAmf3 && !body.isEmpty())
                body = body.sliced(1);
            if (message->typeId == RtmpMessage::CommandAmf0 || message->typeId == RtmpMessage::CommandAmf3) {
                const auto values = Amf0Reader::decodeAll(body);
                if (values && values->size() >= 2) {
                    Loose::exactInteger(values->at(1).toNumber(), 1, std::numeric_limits<qint64>::max());
                    Loose::exactInteger(values->back().toNumber(), 1, std::numeric_limits<quint32>::max());
                }
            }
        }
    }
    return 0;
}
