#pragma once

#include "RtmpServiceCase.h"
#include "ServiceClients.h"

class TalkChannelClient;

// Calls of one RTMP service through its own connection and its client up to everything that
// shows what it does, as the program has them: the loudspeaker's ticker over its page, with boxes
// for its alerts and questions; the chat page and the guide page, each over its own client, with
// boxes for their alerts; the voice connection, which the room opens with no calls at all. Its
// marker is an ordinary line of the service (for the voice connection, a call the connection
// answers).
class ChannelServiceCase : public RtmpServiceCase {
public:
    using Service = ServiceClients::Service;

    ChannelServiceCase(Service service, Build build);

    void reset() override;
    bool addMarker() override;

private:
    void open() override;

    Service m_service;
    TalkChannelClient* m_talkChannel = nullptr;
    NetConnection* m_voice = nullptr;
};
