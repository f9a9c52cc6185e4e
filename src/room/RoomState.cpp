/*
 * Starts a new room state with the current time and reads single fields out of seat records, so
 * that handlers share one way of converting loosely typed values.
 */
#include "room/RoomState.h"

#include "platform/Clock.h"
#include "platform/Loose.h"
#include "room/RoomRecord.h"

RoomState::RoomState()
    : lastlivetime(Clock::now())
    , starttime(Clock::now())
{
}

int RoomState::position(const QJsonObject& record) { return Loose::asInt(record.value(QStringLiteral("Position"))); }
int RoomState::identity(const QJsonObject& record) { return Loose::asInt(record.value(QStringLiteral("Identity"))); }
bool RoomState::alive(const QJsonObject& record) { return Loose::asBool(record.value(QStringLiteral("Alive"))); }
QString RoomState::userId(const QJsonObject& record) { return Loose::asText(record.value(QStringLiteral("UserID"))); }
QString RoomState::nickName(const QJsonObject& record)
{
    return Loose::asText(record.value(QStringLiteral("User")).toObject().value(QStringLiteral("NickName")));
}

// 0 doubles as "no seat", so callers test for a position above 0 before they compare seats.
int RoomState::ownPosition() const { return UserInfo ? position(*UserInfo) : 0; }
