// The voice send path — microphone gain and framing, Speex wideband at quality 6, the audio
// message body and its RTMP chunks — over one second of 16 kHz speech-like audio, against the
// bare Speex encoder on the same audio, measured in the same run. Prints the ratio.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <speex/speex.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVector>

#include "platform/Microphone.h"
#include "platform/RtmpChunkWriter.h"
#include "platform/RtmpMessage.h"

namespace {

constexpr int Rate = 16000;
constexpr int Frame = 320;

QVector<qint16> oneSecond()
{
    QVector<qint16> samples(Rate);
    for (int i = 0; i < Rate; ++i) {
        const double t = double(i) / Rate;
        // A few harmonics with a slow envelope: closer to a voice than a pure tone.
        const double v = std::sin(2 * M_PI * 220 * t) + 0.5 * std::sin(2 * M_PI * 440 * t)
            + 0.25 * std::sin(2 * M_PI * 1320 * t) + 0.1 * std::sin(2 * M_PI * 3100 * t);
        samples[i] = qint16(6000 * v * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t)));
    }
    return samples;
}

// The bare encoder: what any sender must spend at the least.
qint64 bareSpeex(const QVector<qint16>& audio, int seconds, qsizetype* bytes)
{
    void* state = speex_encoder_init(&speex_wb_mode);
    int quality = 6;
    speex_encoder_ctl(state, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    char out[512];
    QVector<qint16> frame(Frame);
    QElapsedTimer timer;
    timer.start();
    for (int s = 0; s < seconds; ++s) {
        for (int i = 0; i + Frame <= audio.size(); i += Frame) {
            std::copy(audio.begin() + i, audio.begin() + i + Frame, frame.begin());
            speex_bits_reset(&bits);
            speex_encode_int(state, frame.data(), &bits);
            *bytes += speex_bits_write(&bits, out, sizeof out);
        }
    }
    const qint64 ns = timer.nsecsElapsed();
    speex_bits_destroy(&bits);
    speex_encoder_destroy(state);
    return ns;
}

// Our path: the microphone's gain and framing and encoder, then the audio messages in chunks.
qint64 ourPath(const QVector<qint16>& audio, int seconds, qsizetype* bytes)
{
    Microphone* mic = Microphone::getMicrophone(0);
    mic->setCodec(QStringLiteral("Speex"));
    mic->setEncodeQuality(6);
    mic->setGain(50);
    RtmpChunkWriter writer;
    writer.setChunkSize(4096);
    quint32 clock = 0;
    QObject::connect(mic, &Microphone::packet, mic, [&](const QByteArray& body, int durationMs) {
        RtmpMessage message;
        message.chunkStreamId = 6;
        message.typeId = RtmpMessage::Audio;
        message.streamId = 1;
        message.timestamp = clock;
        message.payload = body;
        clock += quint32(durationMs);
        *bytes += writer.write(message).size();
    });
    QElapsedTimer timer;
    timer.start();
    for (int s = 0; s < seconds; ++s)
        mic->pushSamples(audio.constData(), audio.size());
    const qint64 ns = timer.nsecsElapsed();
    mic->disconnect(mic);
    return ns;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Microphone::setTestSources({{QStringLiteral("bench"), 0, QString(), false}});
    const QVector<qint16> audio = oneSecond();
    const int seconds = 20;
    qint64 bestBare = -1, bestOurs = -1;
    qsizetype bareBytes = 0, ourBytes = 0;
    for (int round = 0; round < 5; ++round) {
        const qint64 bare = bareSpeex(audio, seconds, &bareBytes);
        const qint64 ours = ourPath(audio, seconds, &ourBytes);
        bestBare = bestBare < 0 ? bare : std::min(bestBare, bare);
        bestOurs = bestOurs < 0 ? ours : std::min(bestOurs, ours);
    }
    const double ratio = double(bestOurs) / double(bestBare);
    std::printf("voice send path: %d s of 16 kHz audio\n", seconds);
    std::printf("  bare Speex encoder:           %8.2f ms (%lld bytes)\n", bestBare / 1e6, (long long)(bareBytes / 5));
    std::printf("  microphone + Speex + RTMP:    %8.2f ms (%lld bytes)\n", bestOurs / 1e6, (long long)(ourBytes / 5));
    std::printf("  ratio: %.3f (target <= 1.2)\n", ratio);
    return 0;
}
