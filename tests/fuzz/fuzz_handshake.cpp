// The server's side of the RTMP handshake (S0, S1, S2 and what follows), in pieces.
#include "FuzzInput.h"
#include "platform/RtmpHandshake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype piece = 1 + data[0] * 13;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    RtmpHandshake handshake;
    handshake.start();
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        QByteArray reply;
        QByteArray rest;
        if (handshake.feed(bytes.mid(at, piece), &reply, &rest) != RtmpHandshake::Result::NeedMore)
            break;
    }
    return 0;
}
