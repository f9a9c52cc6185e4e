/*
 * Plays a voice stream into the client's playback and counts the samples that come out. One loud
 * Speex packet is encoded once and repeated as the payload of every audio message. The case first
 * takes its connection through handshake, connect and stream creation with scripted answers, then
 * feeds the prepared messages and requires every frame to have been decoded.
 */
#include "VoiceAudioCase.h"

#include <QCoreApplication>

#include <speex/speex.h>

#include "RtmpOpening.h"
#include "platform/NetConnection.h"
#include "platform/NetStream.h"
#include "platform/RtmpChunkReader.h"
#include "platform/SpeexCodec.h"

namespace {

// The server's answer to the first createStream the client sends (its transaction 2).
QByteArray streamCreated(quint32 streamId)
{
    Amf0Writer writer;
    writer.write(AmfValue::string(QStringLiteral("_result")));
    writer.write(AmfValue::number(2));
    writer.write(AmfValue::null());
    writer.write(AmfValue::number(streamId));
    RtmpMessage message;
    message.typeId = RtmpMessage::CommandAmf0;
    message.payload = writer.bytes();
    return RtmpChunkWriter().write(message);
}

// One packet of SpeexDecoder::MaxFramesPerPacket frames of a voice at full loudness, encoded in one
// stream of bits as a sender that packs many frames in a message writes them, so that playback
// decodes every one.
QByteArray loudPacket()
{
    void* state = speex_encoder_init(&speex_wb_mode);
    int quality = 6;
    speex_encoder_ctl(state, SPEEX_SET_QUALITY, &quality);
    SpeexBits bits;
    speex_bits_init(&bits);
    spx_int16_t frame[SpeexEncoder::FrameSamples];
    for (int n = 0; n < SpeexDecoder::MaxFramesPerPacket; ++n) {
        // The product wraps over the whole 16-bit range, so neighbouring samples jump widely: in
        // frame 0, sample 5 is 39595 - 32768 = 6827, and sample 9 is 71271 - 65536 - 32768 =
        // -27033.
        for (int i = 0; i < SpeexEncoder::FrameSamples; ++i)
            frame[i] = spx_int16_t((i * 7919 + n * 104729) % 65536 - 32768);
        speex_encode_int(state, frame, &bits);
    }
    // The size is read only after all the frames are in `bits`; it is the bit count rounded up to
    // whole bytes.
    QByteArray body(speex_bits_nbytes(&bits), '\0');
    speex_bits_write(&bits, body.data(), int(body.size()));
    speex_bits_destroy(&bits);
    speex_encoder_destroy(state);
    // The audio tag's header byte precedes the Speex bits, and so counts in the packet size that
    // `build` divides by.
    return QByteArray(1, SpeexEncoder::AudioTagHeader) + body;
}

const QByteArray& packet()
{
    // Encoded on first use and kept, so the encoder's work is done once and every packet has the
    // same size.
    static const QByteArray loud = loudPacket();
    return loud;
}

constexpr quint32 PlayedStream = 1;

// Packets one after another on the played stream, on one chunk writer as a server sends them.
QByteArray audioMessages(qsizetype bytes, qsizetype* audio)
{
    RtmpChunkWriter chunks;
    QByteArray wire;
    *audio = 0;
    // A wideband frame lasts 20 ms, so each timestamp moves on by the playing time of one packet.
    // `audio` counts payload without chunk headers and ends at the first whole packet that reaches
    // `bytes`.
    for (quint32 timestamp = 0; *audio < bytes; timestamp += 20 * SpeexDecoder::MaxFramesPerPacket) {
        RtmpMessage message;
        message.chunkStreamId = NetStream::AudioChunkStream;
        message.typeId = RtmpMessage::Audio;
        message.streamId = PlayedStream;
        message.timestamp = timestamp;
        message.payload = packet();
        wire += chunks.write(message);
        *audio += packet().size();
    }
    return wire;
}

} // namespace

VoiceAudioCase::VoiceAudioCase()
{
    m_playback.setOutputEnabled(false);
    // Connected before `open`, so no decoded block can go uncounted.
    QObject::connect(&m_playback, &AudioPlayback::decoded, &m_owner,
                     [this](const QVector<qint16>& samples) { m_decodedSamples += samples.size(); });
    open();
}

VoiceAudioCase::~VoiceAudioCase() = default;

void VoiceAudioCase::open()
{
    m_connection = new NetConnection(&m_owner);
    QObject::connect(m_connection, &NetConnection::netStatus, &m_owner, [this](const AmfValue& info) {
        if (info.property(QStringLiteral("code")).toString() != QLatin1String("NetConnection.Connect.Success"))
            return;
        // The success status arrives while the scripted bytes are being handled. The stream has to
        // be made here, before its createStream answer is reached, for that answer to have a
        // request to match.
        m_playing = new NetStream(m_connection, m_connection);
        m_playback.attach(m_playing);
        m_playing->play(QStringLiteral("voice"));
    });
    // What the client writes is dropped: the answers below are fixed, so their order has to follow
    // the client's own steps of handshake, connect, then createStream.
    m_connection->connectOver(QStringLiteral("rtmp://127.0.0.1:1/quorvelvideo/1"), [](const QByteArray&) {});
    m_connection->receive(RtmpOpening::handshake());
    m_connection->receive(RtmpOpening::connectAccepted());
    m_connection->receive(streamCreated(PlayedStream));
    // Messages may still be waiting in slices after `receive` returns, so the stream's id can be
    // checked only once none is pending.
    while (m_connection->slicePending())
        QCoreApplication::processEvents();
    if (!m_playing || m_playing->streamId() != PlayedStream)
        qFatal("the voice stream was not created");
}

QByteArray VoiceAudioCase::streamWithAudio(qsizetype bytes)
{
    qsizetype audio = 0;
    return streamCreated(PlayedStream) + audioMessages(bytes, &audio);
}

qsizetype VoiceAudioCase::build(qsizetype bytes)
{
    qsizetype audio = 0;
    m_wire = audioMessages(bytes, &audio);
    // Divides without remainder, as `audio` grew by whole packets.
    m_packets = audio / packet().size();
    return audio;
}

void VoiceAudioCase::feed()
{
    // The same wire can be fed again and again over the one connection, so the count starts from
    // zero for each feed.
    m_decodedSamples = 0;
    m_connection->receive(m_wire);
    // The connection hands the messages out in slices, a turn of the event loop apart.
    while (m_connection->slicePending())
        QCoreApplication::processEvents();
    // One more turn after the last slice lets work that was posted by it run before the count is
    // checked.
    QCoreApplication::processEvents();
    // Every packet must yield its full number of frames; a shortfall ends the process, so a run
    // that skipped decoding is never taken for a fast one.
    if (m_decodedSamples < m_packets * SpeexDecoder::MaxFramesPerPacket * SpeexEncoder::FrameSamples)
        qFatal("the stream's audio was not played whole");
}

bool VoiceAudioCase::bare()
{
    // A new reader and decoder each time, without the connection, stream or playback. The result
    // tells only whether the chunks could be reassembled; what `decodePacket` returns does not
    // affect it.
    RtmpChunkReader reader;
    reader.feed(m_wire);
    SpeexDecoder decoder;
    while (const auto message = reader.next())
        decoder.decodePacket(message->payload);
    return !reader.failed();
}
