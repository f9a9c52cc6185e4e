#pragma once

#include <QByteArray>

class FakeRtmpServer;
class FloodCue;

// RTMP messages a hostile loudspeaker channel sends (lines, ban lists, invitations): once the
// client's connection to the channel is accepted (and, given a cue, once that is given too),
// the chunk stream of the file as it is, then a ping as the marker. The client answers the ping
// only after it has read what came before, so the answer's delay is how late the channel's next
// message is handled.
namespace ChannelFloodRoute {
void install(FakeRtmpServer& rtmp, const QByteArray& chunks, FloodCue* cue);
}
