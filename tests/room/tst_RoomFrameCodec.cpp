// The room frame codec on bytes alone: lengths, extra byte, split and joined frames, and input
// that must not hang or grow the reader.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <zlib.h>

#include "FakeRoomServer.h"
#include "room/RoomFrameCodec.h"

using Status = RoomFrameCodec::Status;

// Frames come ready-made from FakeRoomServer, so the reader is checked against bytes its own
// encoder did not write. A frame is five decimal digits, then a body of that many bytes: a zlib
// stream and one extra byte. The reader is fed through append() and asked through next() until it
// needs more. A bad body costs one frame, while a bad length stops the reader until clear().
class tst_RoomFrameCodec : public QObject {
    Q_OBJECT

private:
    static QByteArray cmd(const char* name) { return FakeRoomServer::frame(QString::fromLatin1(name), 1); }
    // The same command and data as cmd() but not yet framed, so a case can choose the extra byte
    // or leave it out.
    static QByteArray jsonOf(const char* name)
    {
        return QJsonDocument(QJsonObject{{"command", QString::fromLatin1(name)}, {"data", 1}})
            .toJson(QJsonDocument::Compact);
    }
    // Everything the reader hands out until it needs more.
    static QList<RoomFrameCodec::Result> drain(RoomFrameCodec& codec)
    {
        QList<RoomFrameCodec::Result> out;
        // A bad body is followed by further reads, but a bad length has to end the loop: next()
        // goes on returning BadLength until clear(), so NeedMore would never come.
        for (RoomFrameCodec::Result r = codec.next(); r.status != Status::NeedMore; r = codec.next()) {
            out << r;
            if (r.status == Status::BadLength)
                break;
        }
        return out;
    }

private slots:
    void encodesFiveDigitsAndZeroByte()
    {
        const QString text = QStringLiteral("{\"command\":\"INROOM\",\"data\":\"K|\",\"index\":0}");
        const QByteArray frame = *RoomFrameCodec::encode(text);
        const QByteArray body = frame.mid(5);
        // The length counts the extra zero byte as well as the zlib stream, so a stream of 60
        // bytes is announced as 00061.
        QCOMPARE(frame.left(5), QByteArray::number(body.size()).rightJustified(5, '0'));
        QCOMPARE(body.back(), '\0');
        QCOMPARE(body.chopped(1), FakeRoomServer::zlib(text.toUtf8()));
    }

    void refusesBodiesOverFiveDigits()
    {
        // Random text does not compress: its zlib stream exceeds 99999 bytes.
        QByteArray noise;
        // A fixed seed gives the same noise on every run. The unsigned product wraps at 32 bits,
        // which is well defined.
        quint32 x = 12345;
        for (int i = 0; i < 200000; ++i) {
            x = x * 1103515245u + 12345u;
            // The result lies between '!' and 'z', so each character is one byte in Latin-1 and in
            // UTF-8. Ninety symbols carry about 6.5 bits each, so 200000 of them need some 160 KB
            // even when packed well.
            noise.append(char('!' + (x >> 16) % 90));
        }
        QVERIFY(!RoomFrameCodec::encode(QString::fromLatin1(noise)));
        // The first thousand characters of the same noise still encode, so the refusal above is
        // due to size and not to content.
        QVERIFY(RoomFrameCodec::encode(QString::fromLatin1(noise.left(1000))));
    }

    void readsFrames_data()
    {
        QTest::addColumn<QList<QByteArray>>("packets");
        QTest::addColumn<QStringList>("expected"); // command names, "!" for a dropped frame, "#" for a bad length

        const QByteArray a = cmd("A"), b = cmd("B");
        QTest::newRow("two frames in one packet") << QList<QByteArray>{a + b} << QStringList{"A", "B"};
        // The cuts fall after three length digits and then after four body bytes, so both the
        // length and the body have to wait for a later packet.
        QTest::newRow("split in three: length, part of body, rest")
            << QList<QByteArray>{a.left(3), a.mid(3, 6), a.mid(9)} << QStringList{"A"};
        QTest::newRow("byte by byte") << [&] {
            QList<QByteArray> bytes;
            for (char c : a)
                bytes << QByteArray(1, c);
            return bytes;
        }() << QStringList{"A"};
        // The extra byte may have any value here; what counts is that it is there.
        QTest::newRow("extra byte 0xFF") << QList<QByteArray>{FakeRoomServer::frameOfText(jsonOf("A"), char(0xFF))}
                                         << QStringList{"A"};
        QTest::newRow("only two digits wait") << QList<QByteArray>{"00"} << QStringList{};
        QTest::newRow("bad zlib dropped alone")
            << QList<QByteArray>{FakeRoomServer::frameOfBody("not zlib at all") + b} << QStringList{"!", "B"};
        // The last body byte is taken for the extra one, so the stream loses the end of its
        // checksum and does not finish. The length is still right, and B is found behind it.
        QTest::newRow("stream without its extra byte is truncated")
            << QList<QByteArray>{FakeRoomServer::frameOfBody(FakeRoomServer::zlib(jsonOf("A"))) + b}
            << QStringList{"!", "B"};
        // A length of zero is well formed, so the frame is dropped and reading goes on at the next
        // one.
        QTest::newRow("empty body") << QList<QByteArray>{QByteArray("00000") + b} << QStringList{"!", "B"};
        // Without a readable length nothing tells where the next frame starts, so the good B
        // behind it is not handed out.
        QTest::newRow("letters as length") << QList<QByteArray>{QByteArray("ABCDE") + b} << QStringList{"#"};
        // A plain number parser would accept the sign, so the five characters have to be checked
        // as digits.
        QTest::newRow("sign in length") << QList<QByteArray>{QByteArray("-0001x") + b} << QStringList{"#"};
        QTest::newRow("good frame, then letters") << QList<QByteArray>{a + "12a45" + b} << QStringList{"A", "#"};
    }

    void readsFrames()
    {
        QFETCH(QList<QByteArray>, packets);
        QFETCH(QStringList, expected);
        RoomFrameCodec codec(1 << 20);
        QStringList got;
        for (const QByteArray& packet : packets) {
            codec.append(packet);
            // Draining after each packet, not once at the end, makes the codec carry an unfinished
            // frame over from one append to the next.
            for (const RoomFrameCodec::Result& r : drain(codec)) {
                if (r.status == Status::Message)
                    got << QJsonDocument::fromJson(r.json).object().value("command").toString();
                else
                    got << (r.status == Status::BadBody ? "!" : "#");
            }
        }
        QCOMPARE(got, expected);
    }

    void staysBrokenUntilCleared()
    {
        RoomFrameCodec codec(1 << 20);
        codec.append("ABCDE");
        QCOMPARE(codec.next().status, Status::BadLength);
        // A whole good frame arriving later does not bring the reader back into step.
        codec.append(cmd("A"));
        QCOMPARE(codec.next().status, Status::BadLength);
        codec.clear();
        codec.append(cmd("A"));
        QCOMPARE(codec.next().status, Status::Message);
    }

    void capsInflatedSize()
    {
        // 50 MB of zeros compress to about 50 KB: a legal frame that must not inflate whole.
        const QByteArray bomb = FakeRoomServer::zlib(QByteArray(50 * 1024 * 1024, ' '));
        // Keeps the case honest: with its extra byte the body still fits five digits, so it is
        // refused for its inflated size and not for its length.
        QVERIFY(bomb.size() < 99999);
        RoomFrameCodec codec(1 << 20);
        codec.append(FakeRoomServer::frameOfBody(bomb + '\0') + cmd("B"));
        QCOMPARE(codec.next().status, Status::BadBody);
        const RoomFrameCodec::Result next = codec.next();
        QCOMPARE(next.status, Status::Message);
        QVERIFY(next.json.contains("\"B\""));
    }

    void consumedBytesAreReleased()
    {
        RoomFrameCodec codec(1 << 20);
        const QByteArray a = cmd("A");
        for (int i = 0; i < 1000; ++i) {
            // Four of the next frame's five length digits stay behind after the first message, so
            // the buffer is not empty between the two halves of a round and the codec must release
            // read bytes while others wait.
            codec.append(a + a.left(4));
            QCOMPARE(codec.next().status, Status::Message);
            codec.append(a.mid(4));
            QCOMPARE(codec.next().status, Status::Message);
            QCOMPARE(codec.next().status, Status::NeedMore);
        }
        QCOMPARE(codec.buffered(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_RoomFrameCodec)
#include "tst_RoomFrameCodec.moc"
