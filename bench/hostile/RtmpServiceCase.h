#pragma once

#include <functional>

#include <QWidget>

#include "HostileCase.h"
#include "HostileInputs.h"
#include "app/GlobalObject.h"
#include "platform/ManualClock.h"

class DaLaBa;
class MessageTicker;
class NetConnection;
class TalkPage;

// Calls of an RTMP service through its own connection (`NetConnection::receive`, as the socket's
// bytes are taken) and its client up to what shows them on a window: the message ticker, the
// loudspeaker page or a talk page, boxes; the window is then painted. The case runs signed in,
// on its own clock, and opens the connection over a link of its own. The loudspeaker families
// and the sweep of every service's calls build on it.
class RtmpServiceCase : public HostileCase {
public:
    using Build = std::function<HostileInputs::Call(qsizetype bytes)>;
    ~RtmpServiceCase() override;

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    bool bare() override;
    std::optional<Clock::time_point> markerHandled() const override;

protected:
    // Signs in afresh, with `loudspeakers` making the loudspeaker channel; nothing listens at the
    // services' addresses, so the pages' own connects fail.
    RtmpServiceCase(Build build, GlobalObject::LoudspeakerFactory loudspeakers);

    // The ordinary line that a marker carries.
    static QString markerText();
    // (Re)opens the service's connection; `settle` calls it when the last input closed it.
    virtual void open() = 0;
    // Connecting gives the connection the client's calls, and the close drops its socket; the
    // connection then runs over a link of the case's, at `path`, and the service's bytes come in
    // through `receive`. `sent` sees what the client writes.
    void openOver(NetConnection* connection, const QString& path, std::function<void(const QByteArray&)> sent);
    // The loudspeaker channel's connection, after its own connect and ordered close.
    static NetConnection* loudspeakerConnection();
    // Notes the marker's handling when the loudspeaker channel takes its line.
    void watchLoudspeakerLines();
    // Notes the marker's handling when `text` is the marker's line.
    void noteLine(const QString& text);
    void noteMarker();
    void appendMarker(const HostileInputs::Call& call);
    // Back to a live connection and empty pages, with the clock moved on by `settleMs` and the
    // boxes gone.
    void settle(qint64 settleMs);
    NetConnection* connection() const { return m_connection; }

    ManualClock m_clock;
    QWidget m_window;
    MessageTicker* m_ticker = nullptr;
    DaLaBa* m_loudspeakerPage = nullptr;
    TalkPage* m_talkPage = nullptr;

private:
    Build m_build;
    HostileInputs::Call m_call;
    NetConnection* m_connection = nullptr;
    std::optional<Clock::time_point> m_markerHandled;
};
