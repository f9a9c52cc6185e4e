/*
 * Turns packets from one attached stream into samples, announces them through `decoded`, then
 * writes them to an audio sink. The sink is opened by the first decoded packet that arrives while
 * output is enabled, and is kept across `attach` and `detach`.
 */
#include "platform/AudioPlayback.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "platform/NetStream.h"
#include "platform/SpeexCodec.h"

AudioPlayback::AudioPlayback(QObject* parent)
    : QObject(parent)
    , m_decoder(std::make_unique<SpeexDecoder>())
{
}

AudioPlayback::~AudioPlayback()
{
    if (m_sink)
        m_sink->stop();
}

void AudioPlayback::attach(NetStream* stream)
{
    detach();
    m_stream = stream;
    if (stream)
        connect(stream, &NetStream::audioReceived, this, &AudioPlayback::playPacket);
}

void AudioPlayback::detach()
{
    // The guarded pointer is null if the stream has been destroyed in the meantime.
    if (m_stream)
        m_stream->disconnect(this);
    m_stream = nullptr;
}

void AudioPlayback::openOutput()
{
    // Set before looking for a device, so a machine without one is asked once and not at each
    // packet.
    m_outputTried = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(SpeexEncoder::SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = new QAudioSink(device, format, this);
    m_sinkIo = m_sink->start();
}

void AudioPlayback::playPacket(const QByteArray& body)
{
    const QVector<qint16> samples = m_decoder->decodePacket(body);
    if (samples.isEmpty())
        return;
    emit decoded(samples);
    if (!m_outputEnabled)
        return;
    if (!m_outputTried)
        openOutput();
    if (m_sinkIo)
        m_sinkIo->write(reinterpret_cast<const char*>(samples.constData()), samples.size() * 2);
}
