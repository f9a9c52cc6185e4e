/*
 * Wraps the wideband encoder and decoder of libspeex; each object owns one codec state and one bit
 * buffer from constructor to destructor. The state carries over from frame to frame, so an object
 * serves one stream, fed in order. The encoder returns bare frame bytes, while the decoder expects
 * a header byte before them.
 */
#include "platform/SpeexCodec.h"

#include <algorithm>

#include <speex/speex.h>

namespace {
SpeexBits* bitsOf(void* p)
{
    return static_cast<SpeexBits*>(p);
}
} // namespace

SpeexEncoder::SpeexEncoder(int quality)
    : m_state(speex_encoder_init(&speex_wb_mode))
    , m_bits(new SpeexBits)
    , m_quality(quality)
{
    speex_encoder_ctl(m_state, SPEEX_SET_QUALITY, &m_quality);
    speex_bits_init(bitsOf(m_bits));
}

SpeexEncoder::~SpeexEncoder()
{
    speex_bits_destroy(bitsOf(m_bits));
    delete bitsOf(m_bits);
    speex_encoder_destroy(m_state);
}

QByteArray SpeexEncoder::encode(const qint16* frame)
{
    speex_bits_reset(bitsOf(m_bits));
    speex_encode_int(m_state, const_cast<spx_int16_t*>(frame), bitsOf(m_bits));
    QByteArray out(speex_bits_nbytes(bitsOf(m_bits)), '\0');
    const int n = speex_bits_write(bitsOf(m_bits), out.data(), int(out.size()));
    out.resize(n);
    return out;
}

SpeexDecoder::SpeexDecoder()
    : m_state(speex_decoder_init(&speex_wb_mode))
    , m_bits(new SpeexBits)
{
    int enhance = 1;
    speex_decoder_ctl(m_state, SPEEX_SET_ENH, &enhance);
    speex_bits_init(bitsOf(m_bits));
}

SpeexDecoder::~SpeexDecoder()
{
    speex_bits_destroy(bitsOf(m_bits));
    delete bitsOf(m_bits);
    speex_decoder_destroy(m_state);
}

QVector<qint16> SpeexDecoder::decodePacket(const QByteArray& body)
{
    QVector<qint16> samples;
    // The codec number is the upper half of the first byte: 0xB2 >> 4 is 11. A header with nothing
    // after it yields no samples.
    if (body.size() < 2 || (quint8(body.at(0)) >> 4) != 11)
        return samples;
    speex_bits_read_from(bitsOf(m_bits), const_cast<char*>(body.constData() + 1), int(body.size() - 1));
    qint16 frame[SpeexEncoder::FrameSamples];
    for (int i = 0; i < MaxFramesPerPacket; ++i) {
        // Fewer bits than the smallest wideband frame left: only padding remains.
        if (speex_bits_remaining(bitsOf(m_bits)) < 43)
            break;
        // Nonzero means the stream ended or is corrupt; the frames appended so far are still
        // returned.
        if (speex_decode_int(m_state, bitsOf(m_bits), frame) != 0)
            break;
        const qsizetype at = samples.size();
        samples.resize(at + SpeexEncoder::FrameSamples);
        std::copy(frame, frame + SpeexEncoder::FrameSamples, samples.begin() + at);
    }
    return samples;
}
