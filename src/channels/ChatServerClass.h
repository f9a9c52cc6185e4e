#pragma once

#include "channels/TalkChannelClient.h"

// The chat channel client: one connection to the service's "/chatserver" carrying the public
// chat room and the user's guild room. The chat page owns it, connects it when shown and
// closes it at sign-out; it never reconnects by itself.
class ChatServerClass : public TalkChannelClient {
    Q_OBJECT
public:
    explicit ChatServerClass(QObject* parent = nullptr);

    // The names the service may call; nothing else reaches this client.
    static QStringList serviceCalls();

    void Connect() override;
    void InGG();
    void InGH();
    // 0 the public room, 1 the guild room.
    int pindao() const { return m_pindao; }

    // Calls that the service makes.
    void onposting(const AmfValue& line);
    void onGHPost(const AmfValue& line);

signals:
    void inghok(const MessageEvent& event);
    void inghno(const MessageEvent& event);
    void ghzaixian(const MessageEvent& event);
    void ghshangxian(const MessageEvent& event);
    void ghxiaxian(const MessageEvent& event);

protected:
    QString postCall() const override;
    QString postResultText(int code) const override;

private:
    void dispatch(const QString& name, const AmfList& args);
    void OnInGHResult(const AmfValue& result);

    Responder m_inghresponder;
    int m_pindao = 0;
};
