#pragma once

#include <functional>
#include <optional>

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "app/MessageEvent.h"
#include "channels/ChannelClient.h"
#include "platform/AmfValue.h"
#include "platform/Responder.h"

class FirstView;
class FriendInvitations;
class Timer;

// The loudspeaker channel client: one per program, held by GlobalObject. Over one RTMP
// connection to the service's "/dalabaserver" it carries the paid broadcast lines, private
// messages, room invitations between friends, friend presence and the service's orders. The
// first view connects it after sign-in, closes it at sign-out and is its `client`.
class DaLaBaServerClass : public ChannelClient {
    Q_OBJECT
public:
    // What the channel asks of screens above its own layer; the shell installs them.
    struct Hooks {
        // Global.alert: a plain message box.
        std::function<void(const QString& message)> alert;
        // A box with an empty title that closes by itself (the invitation while down).
        std::function<void(const QString& message)> notice;
        // A yes/no box that closes by itself: `answer` runs only when the user taps. Returns the
        // box, which is destroyed once it closes, or null when there is nothing to watch.
        std::function<QObject*(const QString& message, const QString& title, std::function<void(bool yes)> answer)>
            ask;
        // The columns of the room the user sits in (GlobalObject.CurrentRoom).
        std::function<std::optional<QJsonObject>()> currentRoom;
        // Enters a room record directly, without the lobby's entry checks.
        std::function<void(const QJsonObject& room)> enterRoom;
    };

    static constexpr int MaxLines = 50;
    static constexpr int ReconnectMs = 5000;

    explicit DaLaBaServerClass(QObject* parent = nullptr);

    void setHooks(Hooks hooks);
    const Hooks& hooks() const { return m_hooks; }
    // The names the service may call; nothing else reaches this client.
    static QStringList serviceCalls();

    // Loudspeaker lines {user, msg, type, time}, oldest first, at most 50.
    QList<QVariantMap> messages;
    // Private messages as the service sent them, with `time`, oldest first, at most 50.
    QList<QVariantMap> SLMessage;
    // The object the channel calls back: the first view.
    FirstView* client = nullptr;

    void Connect();
    // The connect after a sign-in: a new session starts without the ordered-close mark of the
    // one before, so a drop while signed in is retried every 5 seconds again.
    void ConnectAfterSignIn();
    void close();
    // The sign-out: an ordered close, after which the administrators' ban-list lines (other
    // users' keys and addresses) leave `messages` and every page that showed them.
    void SignOut();
    void SendDaLaBa(const QString& text);
    void ClearMessage();
    void YaoQing(int friendId, const QString& friendNick);
    void AddMessage(const QString& user, const QString& text, int type);
    void SendSiLiao(const QString& text, int receiverId);
    void ClearSLMessage(int userId);
    // The invitation room XML of a room's columns.
    static QString ConvertToXML(const QJsonObject& room);
    // Enters the room of an invitation the user accepted.
    void AcceptYaoQing(const QString& roomXml);

    // Calls that the service makes.
    void onposting(const AmfValue& record);
    void onchat(const AmfValue& record);
    void onclose(int code);
    void onFengList(const AmfValue& list);
    void HadIn();
    void OnYaoQing(const QString& inviterNick, const QString& roomXml);
    void OnShangXian(int userId, const QString& nick);
    void ShangXian();

    bool reconnecting() const;
    // Whether a line of `messages` came from the administrators' ban list.
    static bool isBanListLine(const QVariantMap& line);

signals:
    void newmessage(const MessageEvent& event);
    void newchat(const MessageEvent& event);
    // A friend came online: what the channel asks of its client's ShangXian.
    void friendOnline(const QString& name);
    // The ban-list lines were dropped at a sign-out.
    void banListForgotten();

protected:
    void statusChanged(const QString& word, const AmfValue& info) override;

private:
    void OnTimer();
    void OnPostResult(const AmfValue& result);
    void dispatch(const QString& name, const AmfList& args);
    void addLine(const QString& user, const QString& text, int type, bool banList);

    Responder m_responder;
    Timer* m_timer;
    Hooks m_hooks;
    FriendInvitations* m_invitations;
};
