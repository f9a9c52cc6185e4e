// The room server's byte stream: five-digit lengths, zlib bodies inflated under the cap, in
// pieces of any size; and a body inflated on its own.
#include <QJsonDocument>

#include "FuzzInput.h"
#include "room/RoomFrameCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    RoomFrameCodec::inflateBody(bytes.constData(), bytes.size(), 1 << 20);
    const qsizetype piece = 1 + data[0] * 11;
    RoomFrameCodec codec(1 << 20);
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        codec.append(bytes.mid(at, piece));
        for (;;) {
            const RoomFrameCodec::Result r = codec.next();
            if (r.status == RoomFrameCodec::Status::Message)
                QJsonDocument::fromJson(r.json);
            else if (r.status != RoomFrameCodec::Status::BadBody)
                break;
        }
    }
    return 0;
}
