#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QVector>

class NetStream;
class QAudioSink;
class QIODevice;
class SpeexDecoder;

// Plays the Speex audio that a stream receives: decodes each message body and writes the
// samples to the default audio output when the machine has one. `decoded` shows every
// decoded frame, with or without an output device.
class AudioPlayback : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayback(QObject* parent);
    ~AudioPlayback() override;

    void attach(NetStream* stream);
    void detach();
    void setOutputEnabled(bool enabled) { m_outputEnabled = enabled; }

    void playPacket(const QByteArray& body);

signals:
    void decoded(const QVector<qint16>& samples);

private:
    void openOutput();

    std::unique_ptr<SpeexDecoder> m_decoder;
    QPointer<NetStream> m_stream;
    QAudioSink* m_sink = nullptr;
    QIODevice* m_sinkIo = nullptr;
    bool m_outputEnabled = true;
    bool m_outputTried = false;
};
