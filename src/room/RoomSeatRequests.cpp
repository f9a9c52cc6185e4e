/*
 * Turns kicks, seat taking and seat grabs into server commands, and applies the server's notices
 * of kicks and grabs to the table. Requests arrive through the hooks set on RoomOperations and
 * notices through RoomDispatcher, both wired in the constructor. A kick or a grab is first checked
 * against the room's protection. Sending a command leaves the seat records alone; they change when
 * a grab notice brings a new list.
 */
#include "room/RoomSeatRequests.h"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/Loose.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatRefresh.h"
#include "room/roomphone.h"
#include "seats/RoomUser_ShuPing.h"

RoomSeatRequests::RoomSeatRequests(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnKick"), [this](const QJsonValue& v) { OnKick(v); });
    d.setHandler(QStringLiteral("OnQiangWei"), [this](const QJsonValue& v) { OnQiangWei(v); });
    RoomOperations& ops = m_room.operations();
    ops.DoKick = [this](int userId) { DoKick(userId); };
    ops.ZhanWei = [this](int position) { ZhanWei(position); };
    ops.DoQiangWei = [this](int userId) { DoQiangWei(userId); };
}

bool RoomSeatRequests::protectedRoom() const
{
    // Without a room record the answer is no, so the request still goes to the server.
    // Lower-casing lets "True" and "true" count alike.
    const RoomRecord* room = m_room.state().RoomInfo.get();
    return room && room->Protect().toLower() == QLatin1String("true");
}

void RoomSeatRequests::DoKick(int userId)
{
    if (protectedRoom()) {
        m_room.prompts().alert(QStringLiteral("此房间为保护房间，不可以踢人"));
        return;
    }
    m_room.sendCommand(QStringLiteral("KICK"), userId);
}

void RoomSeatRequests::ZhanWei(int position)
{
    m_room.controls().btnReady->hide();
    // The payload is the viewer's id and the seat, joined by a bar: user 57 taking seat 4 sends
    // 57|4.
    m_room.sendCommand(QStringLiteral("ZHANWEI"), m_room.state().UserID + QLatin1Char('|') + QString::number(position));
}

void RoomSeatRequests::DoQiangWei(int userId)
{
    if (protectedRoom()) {
        m_room.prompts().alert(QStringLiteral("此房间为保护房间，不可以进行抢位"));
        return;
    }
    const QJsonObject own = m_room.state().UserInfo.value_or(QJsonObject());
    if (Loose::asNumber(own.value(QStringLiteral("User")).toObject().value(QStringLiteral("UserLevel"))) == 0) {
        m_room.prompts().alert(QStringLiteral("非VIP无法抢位！"));
        return;
    }
    // Nothing is sent until the player agrees to the price. userId is captured by value because
    // the answer may come after this call has returned.
    m_room.prompts().ask(QStringLiteral("抢位要花费20金币，确定要抢吗？"), QStringLiteral("抢位"), [this, userId](bool yes) {
        if (yes)
            m_room.sendCommand(QStringLiteral("QIANGWEI"), userId);
    });
}

void RoomSeatRequests::OnKick(const QJsonValue& data)
{
    const QJsonObject kicked = data.toObject();
    const QJsonObject own = m_room.state().UserInfo.value_or(QJsonObject());
    // The contains test keeps a viewer who has no record from matching a notice that lacks an id
    // as well.
    if (own.contains(QStringLiteral("UserID")) && RoomState::userId(kicked) == RoomState::userId(own))
        m_room.prompts().alert(QStringLiteral("您被房主踢出了房间，办理VIP，永不担心被踢！"));
    m_room.AddMessage(QLatin1Char('[') + RoomState::nickName(kicked).toHtmlEscaped() + QStringLiteral("]被房主踢出了房间！ "));
}

void RoomSeatRequests::OnQiangWei(const QJsonValue& data)
{
    RoomState& s = m_room.state();
    RoomControls& c = m_room.controls();
    const QJsonObject grab = data.toObject();
    const QJsonObject grabber = grab.value(QStringLiteral("SendUser")).toObject();
    const QJsonObject loser = grab.value(QStringLiteral("TargetUser")).toObject();
    const QString line = QLatin1Char('[') + RoomState::nickName(grabber).toHtmlEscaped() + QStringLiteral("]抢了[") +
                         RoomState::nickName(loser).toHtmlEscaped() + QStringLiteral("]的位置！ ");
    if (RoomState::userId(loser) == s.UserID) {
        c.btnReady->show();
        c.btnStart->hide();
        c.btnQiLi->hide();
        m_room.prompts().alert(QStringLiteral("您的位置被 ") + RoomState::nickName(grabber) +
                               QStringLiteral(" 抢啦，办理VIP，永不担心被抢位！"));
    }
    if (RoomState::userId(grabber) == s.UserID)
        c.btnReady->hide();
    // A grabber who was already seated leaves that seat, so its tile is hidden; position 0 means
    // there is no seat to clear.
    const int from = RoomState::position(grabber);
    if (from > 0) {
        if (RoomUser_ShuPing* tile = m_room.seats().GetPlayerChild(from))
            tile->Hide(s.RoomInfo ? s.RoomInfo->Step() : 0);
    }
    m_room.AddMessage(line);
    // A notice without the seat list keeps the table as it is rather than emptying it.
    const QJsonValue users = grab.value(QStringLiteral("RoomUsers"));
    if (users.isArray())
        s.roomusers.assign(users.toArray(), s.UserID);
    m_room.RefreshRoomUsers();
    // Set last, so the viewer's IsMaster flag settles the start button whatever the loser's branch
    // did to it.
    c.btnStart->setVisible(Loose::asBool(s.UserInfo.value_or(QJsonObject()).value(QStringLiteral("IsMaster"))));
}
