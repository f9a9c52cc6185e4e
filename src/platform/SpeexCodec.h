#pragma once

#include <QByteArray>
#include <QVector>

// Speex wideband (16 kHz) as the voice streams carry it: frames of 320 samples (20 ms); an
// audio message body is one header byte (codec 11) followed by the encoded frames.
class SpeexEncoder {
public:
    static constexpr int SampleRate = 16000;
    static constexpr int FrameSamples = 320;
    // Codec 11 (Speex), 16-bit mono; the rate bits are ignored for this codec.
    static constexpr char AudioTagHeader = char(0xB2);

    explicit SpeexEncoder(int quality = 6);
    ~SpeexEncoder();
    SpeexEncoder(const SpeexEncoder&) = delete;
    SpeexEncoder& operator=(const SpeexEncoder&) = delete;

    int quality() const { return m_quality; }
    // One frame of FrameSamples samples; the encoded bytes without the header byte.
    QByteArray encode(const qint16* frame);

private:
    void* m_state;
    void* m_bits;
    int m_quality;
};

class SpeexDecoder {
public:
    static constexpr int MaxFramesPerPacket = 16;

    SpeexDecoder();
    ~SpeexDecoder();
    SpeexDecoder(const SpeexDecoder&) = delete;
    SpeexDecoder& operator=(const SpeexDecoder&) = delete;

    // Decodes the frames of one audio message body (header byte included). A body of another
    // codec, or corrupt data, yields what decoded before the fault: never more than
    // MaxFramesPerPacket frames.
    QVector<qint16> decodePacket(const QByteArray& body);

private:
    void* m_state;
    void* m_bits;
};
