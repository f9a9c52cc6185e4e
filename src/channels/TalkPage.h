#pragma once

#include <QVariantMap>

#include "app/SubPanel.h"

class ChannelLog;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;
class SkinButton;
class TalkChannelClient;
struct MessageEvent;

// What the chat and guide pages share: the input line sent with "发送消息" or Enter, the three
// administrator lines that also go out as chat, "清空消息", the connect notices and refusal
// texts, and the line list. Each page says how a received line looks.
class TalkPage : public SubPanel {
    Q_OBJECT
public:
    struct Texts {
        const char* banPrefix;    // "FengLST|" or "FengZD|"
        const char* unbanPrefix;  // "JieFengLST|" or "JieFengZD|"
        const char* notConnected;
        const char* connected;
        const char* feng;  // the refusal texts by word
        const char* noip;
        const char* noReason;
    };

    TalkPage(const QString& title, const Texts& texts, QWidget* parent);

    void ConnectServer();
    void SendMessage();
    void AddMessage(const QString& html);
    // The account that opened the connection signed out: nobody sends or reads through it again.
    void SignedOut();

    QLineEdit* txtzdmessage() const { return m_txtzdmessage; }
    ChannelLog* txtMessages() const { return m_txtMessages; }
    SkinButton* sendButton() const { return m_send; }
    SkinButton* clearButton() const { return m_clear; }

    // A sender's text as it may stand in a rich line: tags removed, then escaped.
    static QString shown(const QVariant& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The rich line of a received line.
    virtual QString lineFor(const QVariantMap& line) const = 0;
    QVBoxLayout* column() const;
    // The page's own client, made by the page itself; its events reach the page from now on.
    void attach(TalkChannelClient* client);
    QHBoxLayout* buttonRow() const { return m_buttonRow; }
    TalkChannelClient* client() const { return m_client; }

private:
    void OnNewMessage(const MessageEvent& event);
    void OnConnectReject(const MessageEvent& event);

    TalkChannelClient* m_client = nullptr;
    Texts m_texts;
    QLineEdit* m_txtzdmessage;
    QHBoxLayout* m_buttonRow;
    SkinButton* m_send;
    SkinButton* m_clear;
    ChannelLog* m_txtMessages;
};
