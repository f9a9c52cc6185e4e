/*
 * Answers two server commands about gifts and keeps nothing between them. OnGift builds one line
 * for the table's log from the giver, the receiver and the gift, while OnGiftResult turns a result
 * code into a message box. Both are reached through the dispatcher, where the constructor
 * registers them.
 */
#include "room/RoomGiftHandlers.h"

#include <QJsonObject>

#include "platform/Loose.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"

RoomGiftHandlers::RoomGiftHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnGift"), [this](const QJsonValue& v) { OnGift(v); });
    d.setHandler(QStringLiteral("OnGiftResult"), [this](const QJsonValue& v) { OnGiftResult(v); });
}

void RoomGiftHandlers::OnGift(const QJsonValue& data)
{
    const QJsonObject gift = data.toObject();
    const QJsonObject target = gift.value(QStringLiteral("TargetUser")).toObject();
    // The names come from the server and go into a line that may hold markup, so they are escaped
    // before being joined.
    const QString giver = RoomState::nickName(gift.value(QStringLiteral("SendUser")).toObject()).toHtmlEscaped();
    const QString name =
        Loose::asText(gift.value(QStringLiteral("Gift")).toObject().value(QStringLiteral("GiftName"))).toHtmlEscaped();
    // May be null; the names are then shown as in a room that does not hide them.
    const RoomRecord* room = m_room.state().RoomInfo.get();
    // A room that hides names still names the giver; the receiver only by seat.
    const QString receiver = room && room->Hide() == QLatin1String("true")
                                 ? QStringLiteral("[%1 号玩家]").arg(Loose::asText(target.value(QStringLiteral("Position"))).toHtmlEscaped())
                                 : RoomState::nickName(target).toHtmlEscaped();
    m_room.AddMessage(giver + QStringLiteral(" 给 ") + receiver + QStringLiteral(" 赠送了礼物[") + name + QLatin1Char(']'));
}

void RoomGiftHandlers::OnGiftResult(const QJsonValue& data)
{
    // Only the part before the first "|" is the code, so "-2|50" is read as "-2". Codes other than
    // the two below get the success text.
    const QString code = Loose::asText(data).section(QLatin1Char('|'), 0, 0);
    if (code == QLatin1String("-1"))
        m_room.prompts().alert(QStringLiteral("游戏已经开始啦，无法赠送高级礼物！"));
    else if (code == QLatin1String("-2"))
        m_room.prompts().alert(QStringLiteral("金币不足，礼物赠送失败！"));
    else
        m_room.prompts().alert(QStringLiteral("赠送成功！"));
}
