/*
 * Sends a room invitation to a friend and carries a received one through to entering the room.
 * received() filters and queues it, askNext() puts one question on screen, a yes runs accept(),
 * which fetches the room record from the web service, and enterFetchedRoom() hands that record to
 * the shell. The closing of each question box starts the next, so the queue drains by itself.
 * Boxes and replies finish later, so their callbacks hold a QPointer to this object, and the
 * channel's client is read afresh at each stage.
 */
#include "channels/FriendInvitations.h"

#include <algorithm>

#include <QPointer>
#include <QWidget>

#include "app/FirstView.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/RoomColumns.h"
#include "app/UserSettings.h"
#include "app/User.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/InvitationRoom.h"
#include "platform/Loose.h"
#include "platform/NetConnection.h"
#include "platform/SharedObject.h"
#include "platform/ShownText.h"

FriendInvitations::FriendInvitations(DaLaBaServerClass* channel)
    : QObject(channel)
    , m_channel(channel)
{
}

void FriendInvitations::invite(int friendId, const QString& friendNick)
{
    const DaLaBaServerClass::Hooks& hooks = m_channel->hooks();
    if (!m_channel->Connected()) {
        if (hooks.notice)
            hooks.notice(QStringLiteral("系统检测到您暂未连接到大喇叭服务器，暂时无法发送邀请，请稍候重试！"));
        return;
    }
    if (!GlobalObject::CurrentRoom()) {
        m_channel->alert(QStringLiteral("您当前在大厅，无法邀请好友游戏"));
        return;
    }
    // The room's columns become the XML that the friend's side later reads with take(). The call
    // has no responder, so the alert after it says that the invitation was handed to the
    // connection, not that the friend received it.
    const QJsonObject room = hooks.currentRoom ? hooks.currentRoom().value_or(QJsonObject()) : QJsonObject();
    const QString xml = InvitationRoom::write(room);
    m_channel->netConnection()->call(QStringLiteral("YaoQing"), std::nullopt,
                                     {AmfValue::string(GlobalObject::LoginUser()->NickName()),
                                      AmfValue::integer(friendId), AmfValue::xml(xml)});
    m_channel->alert(QStringLiteral("已邀请好友") + QStringLiteral("[") + friendNick + QStringLiteral("]加入游戏房间[")
                     + Loose::asText(room.value(QStringLiteral("RoomName"))) + QStringLiteral("]"));
}

void FriendInvitations::received(const QString& inviterNick, const QString& roomXml)
{
    const bool refused = UserSettings::JuJueYaoQing();
    if (refused || !GlobalObject::AcceptYaoQing())
        return;
    // A room record that cannot be read (too long, too deep, not markup) could never be joined:
    // no question is asked about it.
    if (!InvitationRoom::take(roomXml))
        return;
    // The nickname is cut before it is compared or stored, so the question on show and the waiting
    // entries are matched by the same form of the name.
    const QString inviter = ShownText::leftWhole(inviterNick, MaxNick).toString();
    if (m_box && inviter == m_askedInviter)
        return;  // the sender's invitation is on show
    Invitation invitation{inviter, roomXml, InvitationRoom::roomName(roomXml)};
    const auto same = std::find_if(m_waiting.begin(), m_waiting.end(),
                                   [&inviter](const Invitation& waiting) { return waiting.inviter == inviter; });
    // A later invitation takes over its sender's place in the queue instead of going to the back:
    // with A, B and C waiting, a new one from B leaves A, B, C with B's new room. A ninth sender
    // makes the size 9, above MaxWaiting, and the front entry goes.
    if (same != m_waiting.end()) {
        *same = std::move(invitation);
    } else {
        m_waiting.push_back(std::move(invitation));
        if (m_waiting.size() > MaxWaiting)
            m_waiting.pop_front();
    }
    askNext();
}

void FriendInvitations::askNext()
{
    const DaLaBaServerClass::Hooks& hooks = m_channel->hooks();
    if (m_box || m_waiting.empty() || !hooks.ask)
        return;
    // The entry leaves the queue before the hook runs, so a call that comes back into this object
    // while the box is being opened finds the queue without it.
    const Invitation invitation = std::move(m_waiting.front());
    m_waiting.pop_front();
    QPointer<FriendInvitations> self(this);
    QObject* box = hooks.ask(QStringLiteral("[") + invitation.inviter + QStringLiteral("]邀请你加入房间[")
                                 + invitation.roomName + QStringLiteral("]，是否接受邀请?"),
                             QStringLiteral("接受邀请"), [self, roomXml = invitation.roomXml](bool yes) {
                                 if (self && yes)
                                     self->accept(roomXml);
                             });
    // `self` is tested first: if the hook ended up destroying this object, the members set below
    // no longer exist.
    if (!self || !box)
        return;  // nothing to watch: the next one may be asked at once
    m_box = box;
    m_askedInviter = invitation.inviter;
    // Both members are cleared before askNext(), which returns at once while m_box is set. With
    // `this` as context, the connection ends with this object.
    connect(box, &QObject::destroyed, this, [this] {
        m_box = nullptr;
        m_askedInviter.clear();
        askNext();
    });
}

// The inviter's XML also names the servers that would receive this user's key: only the room
// number and its password are taken from it; everything else comes from the web service.
void FriendInvitations::accept(const QString& roomXml)
{
    FirstView* client = m_channel->client;
    if (!client)
        return;
    // The user must be out of a visible room before another is entered. When leaveRoom() returns
    // false the acceptance ends here, with nothing fetched.
    QWidget* room = client->roomview();
    if (room && room->isVisible() && !client->leaveRoom())
        return;
    const std::optional<InvitationRoom::Taken> taken = InvitationRoom::take(roomXml);
    if (!taken)
        return;
    const QString password = taken->password;
    QPointer<FriendInvitations> self(this);
    // The password is captured by copy because `taken` is gone when the reply comes. On failure
    // the lobby is shown, since the former room may already have been left.
    Global::GetService1(
        QStringLiteral("ClientRoom.GetRoomInfo"),
        [self, password](const QString& reply) {
            if (self)
                self->enterFetchedRoom(reply, password);
        },
        [self](const QString&) {
            if (self && self->m_channel->client)
                self->m_channel->client->showLobby();
        },
        {GlobalObject::ukParameter(),
         QStringLiteral("roomid=") + QString::number(taken->roomId)});
}

void FriendInvitations::enterFetchedRoom(const QString& reply, const QString& password)
{
    FirstView* client = m_channel->client;
    if (!client)
        return;
    const DaLaBaServerClass::Hooks& hooks = m_channel->hooks();
    std::optional<QJsonObject> row = RoomColumns::firstRow(reply);
    if (!row || !hooks.enterRoom) {
        client->showLobby();
        return;
    }
    QJsonObject columns = *row;
    // insert() replaces a value the fetched record already has, so the password from the
    // invitation is the one used to enter, and AutoJoin is false whatever the service sent.
    columns.insert(QStringLiteral("Password"), password);
    columns.insert(QStringLiteral("AutoJoin"), false);
    if (QWidget* lobby = client->homeview())
        lobby->setVisible(false);
    hooks.enterRoom(columns);
}
