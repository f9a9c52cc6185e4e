/*
 * Sends sine tones through the encoder and decoder and measures what comes out, since a lossy
 * codec can't be compared sample by sample. Level is judged by root mean square and pitch by
 * counting sign changes, both over short blocks so that a brief dropout shows. A second test feeds
 * bodies that are not proper packets and bounds the output's size, not its sound.
 */
#include <cmath>

#include <QtTest>

#include "platform/SpeexCodec.h"

namespace {

QVector<qint16> tone(double hz, int samples, double amplitude = 12000)
{
    QVector<qint16> out(samples);
    // The amplitude must stay within 32767, or the cast to qint16 would no longer keep the value.
    for (int i = 0; i < samples; ++i)
        out[i] = qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * i / SpeexEncoder::SampleRate)));
    return out;
}

double rms(const QVector<qint16>& s, qsizetype from, qsizetype count)
{
    double sum = 0;
    for (qsizetype i = from; i < from + count; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / count);
}

int zeroCrossings(const QVector<qint16>& s, qsizetype from, qsizetype count)
{
    int n = 0;
    // Zero counts as positive, so a sample of exactly 0 between two signs gives one crossing and
    // not two. Starting at from + 1 keeps the look back inside the block.
    for (qsizetype i = from + 1; i < from + count; ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

} // namespace

class tst_SpeexCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsPitchAndLevel_data()
    {
        QTest::addColumn<double>("hz");
        QTest::newRow("300 Hz") << 300.0;
        QTest::newRow("1000 Hz") << 1000.0;
        QTest::newRow("3000 Hz") << 3000.0;
    }

    void roundTripKeepsPitchAndLevel()
    {
        QFETCH(double, hz);
        // One encoder and one decoder serve the whole tone, because Speex carries state from frame
        // to frame.
        SpeexEncoder encoder(6);
        SpeexDecoder decoder;
        const QVector<qint16> input = tone(hz, SpeexEncoder::SampleRate * 4);
        QVector<qint16> output;
        // Each frame becomes a packet of its own, with the header byte in front. A partial last
        // frame would be left out, so the size check below needs an input of whole frames.
        for (qsizetype at = 0; at + SpeexEncoder::FrameSamples <= input.size(); at += SpeexEncoder::FrameSamples)
            output += decoder.decodePacket(QByteArray(1, SpeexEncoder::AudioTagHeader)
                                           + encoder.encode(input.constData() + at));
        // One frame in, one frame out: padding bits never decode as a further frame.
        QCOMPARE(output.size(), input.size());
        // The first 3200 samples are skipped to let the codec settle. A sine of peak 12000 has a
        // root mean square of 12000 / √2, about 8485. It crosses zero twice per cycle and a block
        // lasts a tenth of a second, hence hz * 0.2: 60 crossings at 300 Hz.
        for (qsizetype block = 3200; block + 1600 <= output.size(); block += 1600) {
            QVERIFY2(qAbs(rms(output, block, 1600) - 8485) < 2500, qPrintable(QString::number(rms(output, block, 1600))));
            const int crossings = zeroCrossings(output, block, 1600);
            QVERIFY2(qAbs(crossings - hz * 0.2) <= 3, qPrintable(QString("%1 at %2").arg(crossings).arg(block)));
        }
    }

    void foreignOrBrokenBodiesDecodeToNothingOrLittle_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << QByteArray(1, SpeexEncoder::AudioTagHeader);
        QTest::newRow("mp3 body") << QByteArray("\x2f\x12\x34\x56\x78", 5);
        QTest::newRow("random bytes") << QByteArray(1, SpeexEncoder::AudioTagHeader) + QByteArray(400, '\xA7');
    }

    void foreignOrBrokenBodiesDecodeToNothingOrLittle()
    {
        QFETCH(QByteArray, body);
        SpeexDecoder decoder;
        const QVector<qint16> out = decoder.decodePacket(body);
        // Broken input may still decode to something; what counts is that it stays within the
        // packet limit and comes in whole frames, none included.
        QVERIFY(out.size() <= SpeexDecoder::MaxFramesPerPacket * SpeexEncoder::FrameSamples);
        QCOMPARE(out.size() % SpeexEncoder::FrameSamples, 0);
    }
};

QTEST_GUILESS_MAIN(tst_SpeexCodec)
#include "tst_SpeexCodec.moc"
