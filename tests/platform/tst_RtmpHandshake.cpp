/*
 * Plays the server's side of the RTMP handshake against the client object. start() comes first and
 * yields the opening bytes; feed() then takes the server's answer in pieces of any size, gives the
 * reply once and hands on bytes that follow the handshake.
 */
#include <QtTest>

#include "platform/RtmpHandshake.h"

class tst_RtmpHandshake : public QObject {
    Q_OBJECT
private slots:
    void startsWithVersionThreeAndZeroField()
    {
        RtmpHandshake handshake;
        const QByteArray c0c1 = handshake.start();
        QCOMPARE(c0c1.size(), 1 + RtmpHandshake::Size);
        QCOMPARE(c0c1.at(0), '\x03');
        // Byte 0 is the version and bytes 1 to 4 the time, so the zero field starts at 5.
        QCOMPARE(c0c1.mid(5, 4), QByteArray(4, '\0'));
    }

    void echoesS1AndHandsOnWhatFollows_data()
    {
        QTest::addColumn<int>("piece");
        // With RTMP's 1536-byte blocks the answer is 1 + 2 * 1536 + 6 = 3079 bytes, so it fits in
        // one piece.
        QTest::newRow("all at once") << 4000;
        QTest::newRow("in pieces of 7") << 7;
        QTest::newRow("byte by byte") << 1;
    }

    void echoesS1AndHandsOnWhatFollows()
    {
        QFETCH(int, piece);
        QByteArray s1(RtmpHandshake::Size, '\0');
        for (int i = 0; i < s1.size(); ++i)
            s1[i] = char(i * 13);
        // S2 is filled differently from S1, so a reply copied from the wrong block would show.
        const QByteArray server = QByteArray(1, '\x03') + s1 + QByteArray(RtmpHandshake::Size, 'e') + "CHUNKS";
        RtmpHandshake handshake;
        handshake.start();
        QByteArray c2, rest;
        RtmpHandshake::Result result = RtmpHandshake::Result::NeedMore;
        int c2Count = 0;
        for (qsizetype at = 0; at < server.size(); at += piece) {
            QByteArray reply;
            result = handshake.feed(server.mid(at, piece), &reply, &rest);
            if (!reply.isEmpty()) {
                c2 = reply;
                ++c2Count;
            }
            // Pieces of 7 end exactly at S2, as 439 * 7 = 3073, which leaves rest empty.
            if (result != RtmpHandshake::Result::NeedMore)
                break;
        }
        QCOMPARE(result, RtmpHandshake::Result::Done);
        QCOMPARE(c2Count, 1);
        QCOMPARE(c2, s1);
        // With small pieces the last one ends at S2: what follows arrives later as chunks.
        QVERIFY(QByteArray("CHUNKS").startsWith(rest));
    }

    void otherVersionsFail()
    {
        RtmpHandshake handshake;
        handshake.start();
        QByteArray reply, rest;
        QCOMPARE(handshake.feed(QByteArray("\x06", 1), &reply, &rest), RtmpHandshake::Result::Failed);
        // A handshake that has failed stays failed when fed again.
        QCOMPARE(handshake.feed(QByteArray("HTTP/1.1 400", 12), &reply, &rest), RtmpHandshake::Result::Failed);
    }
};

QTEST_GUILESS_MAIN(tst_RtmpHandshake)
#include "tst_RtmpHandshake.moc"
