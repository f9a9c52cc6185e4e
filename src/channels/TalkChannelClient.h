#pragma once

#include <QVariantMap>

#include "app/MessageEvent.h"
#include "channels/ChannelClient.h"
#include "platform/Responder.h"

// What the chat and guide clients share beyond every channel's rules: the connect events, one
// line for each push and for each answer the client makes itself, the ban orders with their
// confirmations and list, the close codes 1 and 2, and no reconnect of their own.
class TalkChannelClient : public ChannelClient {
    Q_OBJECT
public:
    struct Orders {
        const char* ban;       // the call of FengZD
        const char* unban;     // the call of JieFengZD
        const char* banned;    // the alert for its result 1
        const char* unbanned;  // the alert for its result 1
        const char* close1;    // the alerts of the close codes 1 and 2
        const char* close2;
    };

    TalkChannelClient(const QString& path, const Texts& texts, const Orders& orders, QObject* parent);

    virtual void Connect() = 0;
    void close();
    void SendMessage(const QString& text);
    void FengZD(const QString& target);
    void JieFengZD(const QString& target);
    void FengList();
    void ClearMessage() {}

    // Calls that the service makes.
    void AddMessage(const QVariantMap& line);
    void onclose(int code);

signals:
    void connectsuccess(const MessageEvent& event);
    void connectreject(const MessageEvent& event);
    void newmessage(const MessageEvent& event);

protected:
    void statusChanged(const QString& word, const AmfValue& info) override;
    // The three arguments every chat-like channel connects with.
    void connectTalk(const QString& host);
    // The call a send makes ("Post", or "GHPost" in the guild room).
    virtual QString postCall() const { return QStringLiteral("Post"); }
    // The line for a send's result; empty for none.
    virtual QString postResultText(int code) const = 0;
    // A line the client makes itself, passed on as a push would be.
    virtual void addOwnLine(const QString& user, const QString& text);
    // Passes on a pushed record; anything but a record is dropped on its own.
    void pass(const AmfValue& record);
    static AmfValue argAt(const AmfList& args, size_t i);

private:
    void OnPostResult(const AmfValue& result);
    void OnFengListResult(const AmfValue& list);

    Orders m_orders;
    Responder m_responder;
    Responder m_fengzdresponder;
    Responder m_jiefengzdresponder;
    Responder m_fenglistresponder;
};
