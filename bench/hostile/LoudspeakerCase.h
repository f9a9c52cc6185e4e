#pragma once

#include <functional>

#include <QWidget>

#include "HostileCase.h"
#include "HostileInputs.h"
#include "platform/ManualClock.h"

class DaLaBa;
class MessageTicker;
class NetConnection;

// Calls of the loudspeaker service through the loudspeaker channel's own RTMP connection
// (`NetConnection::receive`, as the socket's bytes are taken) and the channel into what shows its
// lines: the message ticker over the screen, halfway across, or the loudspeaker page, or the
// boxes that ask about invitations; the window is then painted. Its marker is an ordinary
// loudspeaker line.
class LoudspeakerCase : public HostileCase {
public:
    enum class Shown { Ticker, Page, Invitations };
    using Build = std::function<HostileInputs::Call(qsizetype bytes)>;
    LoudspeakerCase(Shown shown, Build build);
    ~LoudspeakerCase() override;

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    void reset() override;
    bool bare() override;
    bool addMarker() override;
    std::optional<Clock::time_point> markerHandled() const override;

private:
    void open();

    Shown m_shown;
    Build m_build;
    HostileInputs::Call m_call;
    ManualClock m_clock;
    QWidget m_window;
    DaLaBa* m_page = nullptr;
    MessageTicker* m_ticker = nullptr;
    NetConnection* m_connection = nullptr;
    std::optional<Clock::time_point> m_markerHandled;
};
