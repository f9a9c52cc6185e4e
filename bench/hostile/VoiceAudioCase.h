#pragma once

#include <QByteArray>
#include <QObject>

#include "HostileCase.h"
#include "platform/AudioPlayback.h"
#include "platform/ManualClock.h"

class NetConnection;
class NetStream;

// Audio that another player's voice stream brings: audio messages through the voice connection
// (`NetConnection::receive`, as the socket's bytes are taken) and the played stream to playback,
// which decodes every packet, with no output device. Each message is a packet of as many Speex
// frames as playback decodes of one, so the input asks for the most decoding a byte can ask.
class VoiceAudioCase : public HostileCase {
public:
    VoiceAudioCase();
    ~VoiceAudioCase() override;

    // About `bytes` of Speex packets as audio messages of the played stream, after the server's
    // answer that creates that stream (the client's first createStream): the chunk stream.
    static QByteArray streamWithAudio(qsizetype bytes);

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    // The chunk stream reassembled and every packet decoded, as playback decodes it.
    bool bare() override;

private:
    // Connects over a link of the case's and has the server create the stream that plays.
    void open();

    ManualClock m_clock;
    QObject m_owner;
    NetConnection* m_connection = nullptr;
    NetStream* m_playing = nullptr;
    AudioPlayback m_playback{nullptr};
    QByteArray m_wire;
    qsizetype m_packets = 0;
    qsizetype m_decodedSamples = 0;
};
