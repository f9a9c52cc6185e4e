/*
 * Checks the RTMP chunk writer and reader against hand-written wire bytes and against each other.
 * The table-driven cases encode messages and compare the bytes, then decode the same bytes in one
 * piece and byte by byte; the others cover chunk size, abort, aggregates and broken input. Writer
 * and reader both keep state for each chunk stream, since short headers lean on earlier ones, so a
 * test feeds its messages in order through one object. Both sides must also use the same chunk
 * size before chunks pass between them.
 */
#include <QtTest>

#include "platform/RtmpChunkReader.h"
#include "platform/RtmpChunkWriter.h"

// Lets QTest carry a QList of these messages as a table column and fetch it again.
Q_DECLARE_METATYPE(RtmpMessage)

namespace {

// Spaces are removed before decoding, so a layout can be grouped by header field.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The timestamp is the absolute one, even where the expected bytes carry only a delta.
RtmpMessage msg(quint32 csid, quint32 ts, quint8 type, quint32 sid, const QByteArray& payload)
{
    RtmpMessage m;
    m.chunkStreamId = csid;
    m.timestamp = ts;
    m.typeId = type;
    m.streamId = sid;
    m.payload = payload;
    return m;
}

// Stops at the first empty result, which means either that more bytes are needed or that the
// reader has failed; callers tell the two apart with failed().
QList<RtmpMessage> readAll(RtmpChunkReader& reader)
{
    QList<RtmpMessage> out;
    while (auto m = reader.next())
        out << *m;
    return out;
}

} // namespace

// Chunk layouts below are written from the published RTMP chunk stream description.
class tst_RtmpChunk : public QObject {
    Q_OBJECT
private slots:
    // The top two bits of a chunk's first byte choose the header form, and the low six hold the
    // chunk stream id or, as 0 or 1, announce one or two further id bytes.
    void headerForms_data()
    {
        QTest::addColumn<QList<RtmpMessage>>("messages");
        QTest::addColumn<QByteArray>("chunks");

        // 03 is form 0 on chunk stream 3, then come time 0x3E8 = 1000, length 4, type 0x14 = 20
        // and stream id 1. The stream id is little-endian, unlike the other fields.
        QTest::newRow("full header") << QList<RtmpMessage>{msg(3, 1000, 20, 1, hex("DEADBEEF"))}
                                     << hex("03 0003E8 000004 14 01000000 DEADBEEF");
        QTest::newRow("split at 128 bytes") << QList<RtmpMessage>{msg(3, 0, 8, 1, QByteArray(200, 'a'))}
                                            << hex("03 000000 0000C8 08 01000000") + QByteArray(128, 'a') + hex("C3")
                + QByteArray(72, 'a');
        // Each header is the shortest that still tells what changed: 84 sends delta 0x14 = 20, C4
        // repeats it to reach 40, and 44 sends delta 10 with the new length 3. A changed stream id
        // needs a full header again, with the absolute time 0x3C = 60.
        QTest::newRow("full, delta, same delta, new length, new stream")
            << QList<RtmpMessage>{msg(4, 0, 8, 1, "AA"), msg(4, 20, 8, 1, "BB"), msg(4, 40, 8, 1, "CC"),
                                  msg(4, 50, 8, 1, "DDD"), msg(4, 60, 8, 2, "EEE")}
            << hex("04 000000 000002 08 01000000") + "AA" + hex("84 000014") + "BB" + hex("C4") + "CC"
                + hex("44 00000A 000003 08") + "DDD" + hex("04 00003C 000003 08 02000000") + "EEE";
        QTest::newRow("two-byte chunk stream id 64") << QList<RtmpMessage>{msg(64, 0, 8, 1, "x")}
                                                      << hex("00 00 000000 000001 08 01000000") + "x";
        QTest::newRow("two-byte chunk stream id 319") << QList<RtmpMessage>{msg(319, 0, 8, 1, "x")}
                                                       << hex("00 FF 000000 000001 08 01000000") + "x";
        // The two id bytes are little-endian with 64 added: 00 01 gives 0 + 1 * 256 + 64 = 320,
        // the first id that one extra byte cannot hold, as that ends at 255 + 64 = 319.
        QTest::newRow("three-byte chunk stream id 320") << QList<RtmpMessage>{msg(320, 0, 8, 1, "x")}
                                                         << hex("01 00 01 000000 000001 08 01000000") + "x";
        QTest::newRow("three-byte chunk stream id 65599") << QList<RtmpMessage>{msg(65599, 0, 8, 1, "x")}
                                                           << hex("01 FF FF 000000 000001 08 01000000") + "x";
        // A time that does not fit in 24 bits is sent as FFFFFF, with the real value in four bytes
        // after the header. The continuation chunk repeats those four bytes, so a reader that
        // skipped this would take them for payload.
        QTest::newRow("extended timestamp on every chunk")
            << QList<RtmpMessage>{msg(3, 0x01000000, 8, 1, QByteArray(130, 'b'))}
            << hex("03 FFFFFF 000082 08 01000000 01000000") + QByteArray(128, 'b') + hex("C3 01000000") + "bb";
        QTest::newRow("extended delta") << QList<RtmpMessage>{msg(5, 0, 8, 1, "p"), msg(5, 0x01000000, 8, 1, "q")}
                                        << hex("05 000000 000001 08 01000000") + "p" + hex("85 FFFFFF 01000000") + "q";
        // 0xFFFFFF would fit in 24 bits, but there it means that an extended field follows, so
        // this value has to use that field too.
        QTest::newRow("timestamp exactly at the marker")
            << QList<RtmpMessage>{msg(3, 0xFFFFFF, 8, 1, "z")} << hex("03 FFFFFF 000001 08 01000000 00FFFFFF") + "z";
        QTest::newRow("empty message") << QList<RtmpMessage>{msg(3, 0, 20, 0, QByteArray())}
                                       << hex("03 000000 000000 14 00000000");
    }

    // One writer takes the whole row, because the header form of a message depends on those before
    // it.
    void headerForms()
    {
        QFETCH(QList<RtmpMessage>, messages);
        QFETCH(QByteArray, chunks);
        RtmpChunkWriter writer;
        QByteArray written;
        for (const RtmpMessage& m : messages)
            written += writer.write(m);
        QCOMPARE(written.toHex(' '), chunks.toHex(' '));

        RtmpChunkReader whole;
        whole.feed(chunks);
        QCOMPARE(readAll(whole), messages);
        QCOMPARE(whole.buffered(), 0);

        RtmpChunkReader byteByByte;
        QList<RtmpMessage> got;
        // Every header field and payload is cut at each possible place, so the reader has to keep
        // unfinished input between feeds.
        for (char c : chunks) {
            byteByByte.feed(QByteArray(1, c));
            got += readAll(byteByByte);
        }
        QVERIFY(!byteByByte.failed());
        QCOMPARE(got, messages);
    }

    void readsOneByteHeaderThatRepeatsTheDelta()
    {
        // A peer may start a message with a one-byte header: it repeats the last delta.
        RtmpChunkReader reader;
        // The times are 100, then 100 + 10 = 110, and each C6 adds the same 10 again, giving 120
        // and 130.
        reader.feed(hex("06 000064 000001 08 01000000") + "a" + hex("86 00000A") + "b" + hex("C6") + "c" + hex("C6")
                    + "d");
        const auto got = readAll(reader);
        QCOMPARE(got.size(), 4);
        QCOMPARE(got[2].timestamp, 120u);
        QCOMPARE(got[3].timestamp, 130u);
        QCOMPARE(got[3].payload, QByteArray("d"));
    }

    void followsChunkSize()
    {
        RtmpChunkWriter writer;
        QVERIFY(writer.setChunkSize(4096));
        const RtmpMessage big = msg(3, 7, 8, 1, QByteArray(5000, 'k'));
        const QByteArray chunks = writer.write(big);
        // The full header takes 1 + 11 bytes; 5000 bytes make one chunk of 4096 and one of 904,
        // and the second needs a single header byte.
        QCOMPARE(chunks.size(), 12 + 5000 + 1);
        RtmpChunkReader reader;
        QVERIFY(reader.setChunkSize(4096));
        reader.feed(chunks);
        QCOMPARE(readAll(reader), QList<RtmpMessage>{big});
        QVERIFY(!writer.setChunkSize(0));
        QVERIFY(!writer.setChunkSize(0x80000000u));
        // A refused size also puts the reader into its failed state, so this check comes after the
        // reading.
        QVERIFY(!reader.setChunkSize(0));
        QVERIFY(reader.failed());
    }

    void abortDropsThePartialMessage()
    {
        RtmpChunkReader reader;
        reader.feed(hex("03 000000 0000C8 08 01000000") + QByteArray(128, 'a'));
        QVERIFY(!reader.next());
        // Only 128 of the 200 bytes have arrived. Without the abort, the full header fed next
        // would count as a new message begun before the last one ended, which is an error.
        reader.abort(3);
        reader.feed(hex("03 000000 000001 08 01000000") + "z");
        const auto got = readAll(reader);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].payload, QByteArray("z"));
    }

    void wholeMessageAtChunkSizeOne()
    {
        // The largest message allowed, one byte per chunk: every byte arrives, in order.
        QByteArray payload(RtmpChunkReader::DefaultMaxMessageSize, Qt::Uninitialized);
        // The factor 7 is odd, so the pattern runs through all 256 byte values before repeating,
        // and a lost or swapped neighbour shows.
        for (qsizetype i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 7);
        const RtmpMessage big = msg(3, 9, 8, 1, payload);
        RtmpChunkWriter writer;
        QVERIFY(writer.setChunkSize(1));
        const QByteArray chunks = writer.write(big);
        RtmpChunkReader reader;
        QVERIFY(reader.setChunkSize(1));
        // The pieces ignore chunk borders, so a feed may end between a header byte and its
        // payload.
        for (qsizetype at = 0; at < chunks.size(); at += 65536)
            reader.feed(chunks.mid(at, 65536));
        QCOMPARE(readAll(reader), QList<RtmpMessage>{big});
        QVERIFY(!reader.failed());

        // One byte more is refused from its header on.
        RtmpChunkReader capped;
        capped.feed(hex("03 000009 100001 08 01000000") + QByteArray(64, 'x'));
        QVERIFY(!capped.next());
        QVERIFY(capped.error().contains("exceeds the limit"));
    }

    void aggregateIsSplit()
    {
        // Two audio parts at 1000 and 1020 inside an aggregate sent at 500 on stream 1.
        const QByteArray body = hex("08 000002 0003E8 00 000001") + "ab" + hex("0000000D")
            + hex("08 000001 0003FC 00 000001") + "c" + hex("0000000C");
        RtmpChunkWriter writer;
        RtmpChunkReader reader;
        reader.feed(writer.write(msg(4, 500, 22, 1, body)) + writer.write(msg(3, 0, 20, 0, "z")));
        // The first part takes the aggregate's own time, 500, and the second keeps its distance
        // from the first: 500 + (1020 - 1000) = 520. The back pointers count an 11-byte part
        // header plus the data, so 11 + 2 = 0x0D and 11 + 1 = 0x0C.
        const QList<RtmpMessage> expected{msg(4, 500, 8, 1, "ab"), msg(4, 520, 8, 1, "c"), msg(3, 0, 20, 0, "z")};
        QCOMPARE(readAll(reader), expected);

        // A malformed aggregate (wrong back pointer) is dropped on its own.
        RtmpChunkWriter secondWriter;
        RtmpChunkReader second;
        // The back pointer says 1 where 11 + 1 = 12 belongs. The message after it must still come
        // out, as the chunk framing itself is intact.
        second.feed(secondWriter.write(msg(4, 0, 22, 1, hex("08 000001 000000 00 000001") + "a" + hex("00000001")))
                    + secondWriter.write(msg(3, 0, 20, 0, "z")));
        QCOMPARE(readAll(second), QList<RtmpMessage>{msg(3, 0, 20, 0, "z")});
        QVERIFY(!second.failed());
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("chunks");
        QTest::addColumn<QString>("error");
        QTest::newRow("continuation without a first header") << hex("43 000000 000001 08 00")
                                                               << "continues without a first header";
        QTest::newRow("one-byte header first") << hex("C3 00") << "continues without a first header";
        QTest::newRow("oversized message, header only") << hex("03 000000 FFFFFF 08 01000000") << "exceeds the limit";
        // A valid one-byte message comes first; the 43 header then announces 0x200000 bytes, so
        // the limit has to hold for later headers that carry a length as well.
        QTest::newRow("oversized in a later header")
            << hex("03 000000 000001 08 01000000 00 43 000000 200000 08") << "exceeds the limit";
        QTest::newRow("new message before the last ended")
            << hex("03 000000 0000C8 08 01000000") + QByteArray(128, 'a') + hex("03 000000 000001 08 01000000 00")
            << "before the last one ended";
        QByteArray many;
        // Each round leaves a message open at 128 of 200 bytes on its own chunk stream, and the
        // last round opens one more than MaxChunkStreams. The id on the wire is csid + 64.
        for (int csid = 3; csid < 3 + RtmpChunkReader::MaxChunkStreams + 1; ++csid) {
            many += char(0);  // two-byte basic header keeps the ids simple
            many += char(csid);
            many += hex("000000 0000C8 08 01000000") + QByteArray(128, 'a');
        }
        QTest::newRow("too many chunk streams open") << many << "too many chunk streams";
    }

    void malformed()
    {
        QFETCH(QByteArray, chunks);
        QFETCH(QString, error);
        RtmpChunkReader reader;
        reader.feed(chunks);
        // The messages are discarded, since a row may hold a valid one before the break.
        readAll(reader);
        QVERIFY(reader.failed());
        QVERIFY2(reader.error().contains(error), qPrintable(reader.error()));
        // Nothing more comes out once the stream is broken.
        reader.feed(hex("03 000000 000001 08 01000000") + "z");
        QVERIFY(!reader.next());
    }
};

QTEST_GUILESS_MAIN(tst_RtmpChunk)
#include "tst_RtmpChunk.moc"
