#pragma once

#include <QByteArray>

// The client side of the plain RTMP handshake, over bytes: C0+C1 out; S0, S1, S2 in; C2 (the
// echo of S1) out as soon as S1 is complete. A version other than 3 fails.
class RtmpHandshake {
public:
    static constexpr int Size = 1536;
    enum class Result { NeedMore, Done, Failed };

    // C0 (version 3) and C1 (time 0, zero, random bytes).
    QByteArray start();
    // `reply` receives C2 once; after Done, `rest` holds the bytes that followed S2.
    Result feed(const QByteArray& bytes, QByteArray* reply, QByteArray* rest);

private:
    QByteArray m_buffer;
    bool m_sentC2 = false;
};
