#pragma once

#include "app/SubPanel.h"
#include "skins/LimitedTextArea.h"

class ChannelLog;
class SkinButton;
struct MessageEvent;

// The loudspeaker page of the system panel: posts a line of at most 50 characters through the
// one loudspeaker client, lists every line the client announces (newest first), rebuilds the
// list from the client's stored lines (reconnecting on the way) and clears it.
class DaLaBa : public SubPanel {
    Q_OBJECT
public:
    static constexpr int MaxChars = 50;

    explicit DaLaBa(QWidget* parent = nullptr);

    void SendMessage();
    void Refresh();
    void RefreshMessage();
    void Clear();
    void AddMessage(const QString& user, const QString& msg, const QString& time, bool banList = false);

    LimitedTextArea* txtzdmessage() const { return m_txtzdmessage; }
    ChannelLog* txtMessages() const { return m_txtMessages; }
    SkinButton* sendButton() const { return m_send; }
    SkinButton* refreshButton() const { return m_refresh; }
    SkinButton* clearButton() const { return m_clear; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void group1_creationCompleteHandler();
    void OnMesssage(const MessageEvent& event);

    LimitedTextArea* m_txtzdmessage;
    SkinButton* m_send;
    SkinButton* m_refresh;
    SkinButton* m_clear;
    ChannelLog* m_txtMessages;
};
