/*
 * Checks the pair Global::Compress and Global::UnCompress from both sides. Compress is compared
 * against zlib itself, which fixes the body as one complete stream followed by a single zero byte.
 * UnCompress is then fed good, altered, damaged and oversized bodies: it drops the last byte
 * whatever its value, and answers input it cannot accept with an empty optional.
 */
#include <zlib.h>

#include <QtTest>

#include "app/Global.h"

class tst_Compress : public QObject {
    Q_OBJECT
private slots:
    void compressEndsInZeroAfterACompleteStream()
    {
        // The null string is here because even an empty text must give a complete zlib stream plus
        // the extra byte, not an empty body.
        for (const QString& text : {QString(), QString("{\"command\":\"INROOM\"}")}) {
            const QByteArray body = Global::Compress(text);
            QVERIFY(body.size() >= 2);
            QCOMPARE(body.back(), '\0');
            // The bytes before the last are one whole zlib stream of the UTF-8 text.
            QByteArray out(4096, '\0');
            uLongf outSize = out.size();
            uLong inSize = body.size() - 1;
            QCOMPARE(uncompress2(reinterpret_cast<Bytef*>(out.data()), &outSize,
                                 reinterpret_cast<const Bytef*>(body.constData()), &inSize),
                     Z_OK);
            // uncompress2 has overwritten inSize with the number of bytes it consumed, so equality
            // shows that no stray bytes lie between the end of the stream and the final zero.
            QCOMPARE(qsizetype(inSize), body.size() - 1);
            QCOMPARE(QString::fromUtf8(out.left(outSize)), text);
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString("");
        QTest::newRow("chinese") << QString("{\"msg\":\"天黑请闭眼，狼人请睁眼\"}");
        QString big;
        for (int i = 0; i < 800; ++i)
            big += QString("第%1号玩家发言;").arg(i);
        QTest::newRow("several kilobytes") << big;
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        const std::optional<QString> back = Global::UnCompress(Global::Compress(text));
        QVERIFY(back.has_value());
        QCOMPARE(*back, text);
    }

    void anyLastByteIsDropped()
    {
        QByteArray body = Global::Compress("abc");
        body.back() = '\xFF';
        QCOMPARE(Global::UnCompress(body).value_or("<error>"), QString("abc"));
    }

    void badBodiesGiveAnErrorValue_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray good = Global::Compress(QString(2000, 'x') + "尾");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray(1, '\0');
        QTest::newRow("not zlib") << QByteArray("hello world!");
        QTest::newRow("truncated") << good.left(good.size() / 2);
        QByteArray flipped = good;
        // XOR with a non-zero value is certain to change the byte, so this row can never equal the
        // good body.
        flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x5A);
        QTest::newRow("corrupt") << flipped;
        // UnCompress drops one byte regardless, so here it takes the last byte of the stream's own
        // checksum and the stream is left incomplete.
        QTest::newRow("missing the extra byte") << good.left(good.size() - 1);
    }
    void badBodiesGiveAnErrorValue()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!Global::UnCompress(body).has_value());
    }

    void bombIsRefusedWithinTheCap()
    {
        // 64 MiB of zeros squeezes into a small body; inflating it whole would blow the cap.
        const QByteArray zeros(64 * 1024 * 1024, '\0');
        // compressBound gives the worst-case size for the buffer; compress2 then writes the real
        // length back into size, and the buffer must be cut to it before the extra byte is
        // appended.
        uLongf size = compressBound(zeros.size());
        QByteArray bomb(size, '\0');
        QCOMPARE(compress2(reinterpret_cast<Bytef*>(bomb.data()), &size,
                           reinterpret_cast<const Bytef*>(zeros.constData()), zeros.size(), 9),
                 Z_OK);
        bomb.resize(size);
        bomb.append('\0');
        // Keeps the test meaningful: the body itself is small, so a refusal has to come from the
        // size of the output and not of the input.
        QVERIFY(bomb.size() < 200 * 1024);
        QVERIFY(!Global::UnCompress(bomb).has_value());
    }
};

QTEST_GUILESS_MAIN(tst_Compress)
#include "tst_Compress.moc"
