/*
 * The value handed between chunk reader, chunk writer and control code. The enumerators are the
 * ids sent on the wire; typeId is a plain number, so unlisted types pass through unchanged.
 */
#pragma once

#include <QByteArray>

// One RTMP message as the chunk stream carries it.
struct RtmpMessage {
    enum Type : quint8 {
        SetChunkSize = 1,
        Abort = 2,
        Acknowledgement = 3,
        UserControl = 4,
        WindowAckSize = 5,
        SetPeerBandwidth = 6,
        Audio = 8,
        Video = 9,
        DataAmf3 = 15,
        CommandAmf3 = 17,
        DataAmf0 = 18,
        CommandAmf0 = 20,
        Aggregate = 22,
    };

    quint32 chunkStreamId = 3;
    quint32 timestamp = 0;
    quint8 typeId = 0;
    quint32 streamId = 0;
    QByteArray payload;

    bool operator==(const RtmpMessage&) const = default;
};
