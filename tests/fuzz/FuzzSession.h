#pragma once

#include <cstddef>
#include <cstdint>

#include <QCoreApplication>
#include <QPointer>

#include "FuzzInput.h"
#include "RtmpOpening.h"
#include "platform/ManualClock.h"
#include "platform/NetConnection.h"

// Opens a session of `connection` to `url` over `link`, as a peer's handshake answers it, and
// feeds it the rest of the fuzzer's bytes as the RTMP targets read them. The first byte chooses
// how:
//   bit 0:    the peer first accepts the connect (so inputs need not spell the answer out);
//   bits 1-7: the rest comes in pieces of 1 + (byte >> 1) * 17 bytes.
// The connection hands what a piece brings out in slices, one per turn of the event loop; they
// run out before the next piece comes, and the clock moves 50 ms between pieces.
inline void feedSession(NetConnection* connection, const QString& url, NetConnection::Link link, ManualClock& clock,
                        const uint8_t* data, size_t size)
{
    if (size < 1)
        return;
    const QPointer<NetConnection> alive(connection);
    connection->connectOver(url, std::move(link));
    connection->receive(RtmpOpening::handshake());
    if (data[0] & 1)
        connection->receive(RtmpOpening::connectAccepted());
    const qsizetype piece = 1 + (data[0] >> 1) * 17;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    for (qsizetype at = 0; alive && at < bytes.size(); at += piece) {
        connection->receive(bytes.mid(at, piece));
        for (int turns = 0; alive && connection->slicePending() && turns < 10000; ++turns)
            QCoreApplication::processEvents();
        clock.advance(50);
    }
}
