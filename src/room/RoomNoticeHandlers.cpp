/*
 * Turns the server's "OnKouFen" penalty notice into one yellow line of the public log.
 */
#include "room/RoomNoticeHandlers.h"

#include <QJsonObject>

#include "platform/Loose.h"
#include "room/roomphone.h"

RoomNoticeHandlers::RoomNoticeHandlers(roomphone& room)
    : m_room(room)
{
    m_room.dispatcher().setHandler(QStringLiteral("OnKouFen"), [this](const QJsonValue& data) { OnKouFen(data); });
}

void RoomNoticeHandlers::OnKouFen(const QJsonValue& data)
{
    const QJsonObject notice = data.toObject();
    const int type = Loose::asInt(notice.value(QStringLiteral("Type")));
    QString reason;
    if (type == 1)
        reason = QStringLiteral("]号玩家由于黑麦，被系统惩罚，扣");
    else if (type == 2)
        reason = QStringLiteral("]号玩家由于托管自动出局，被系统惩罚，扣");
    else
        return;
    // The reason opens with the bracket that closes the seat number: Type 1, Pos 5 and Score 10
    // read "[5]号玩家由于黑麦，被系统惩罚，扣10分！". Any type but 1 and 2 has already left without a line.
    m_room.AddMessage(QStringLiteral("<font color=\"#ffff00\" >[") + Loose::asText(notice.value(QStringLiteral("Pos"))) +
                      reason + Loose::asText(notice.value(QStringLiteral("Score"))) + QStringLiteral("分！</font> "));
}
