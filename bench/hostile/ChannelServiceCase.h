#pragma once

#include <functional>

#include <QStringList>
#include <QWidget>

#include "HostileCase.h"
#include "HostileInputs.h"
#include "platform/ManualClock.h"

class DaLaBa;
class MessageTicker;
class NetConnection;
class TalkChannelClient;
class TalkPage;

// Calls of one RTMP service through its own connection (`NetConnection::receive`, as the
// socket's bytes are taken) and its client up to everything that shows what it does, as the
// program has them: the loudspeaker's ticker over its page, with boxes for its alerts and
// questions; the chat page and the guide page, each over its own client, with boxes for their
// alerts; the voice connection, which the room opens with no calls at all. The window is then
// painted. Its marker is an ordinary line of the service (for the voice connection, a call the
// connection answers).
class ChannelServiceCase : public HostileCase {
public:
    enum class Service { Loudspeaker, Chat, Guide, Voice };
    using Build = std::function<HostileInputs::Call(qsizetype bytes)>;

    static QList<Service> services();
    static QString name(Service service);
    // The names the service may call: its client's own list, as its connection is given it.
    static QStringList calls(Service service);

    ChannelServiceCase(Service service, Build build);
    ~ChannelServiceCase() override;

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    void reset() override;
    bool bare() override;
    bool addMarker() override;
    std::optional<Clock::time_point> markerHandled() const override;

private:
    void open();
    void noteLine(const QString& text);

    Service m_service;
    Build m_build;
    HostileInputs::Call m_call;
    ManualClock m_clock;
    QWidget m_window;
    MessageTicker* m_ticker = nullptr;
    DaLaBa* m_loudspeakerPage = nullptr;
    TalkPage* m_talkPage = nullptr;
    TalkChannelClient* m_talkChannel = nullptr;
    NetConnection* m_connection = nullptr;
    std::optional<Clock::time_point> m_markerHandled;
};
