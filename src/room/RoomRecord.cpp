/*
 * Keeps a room's columns in one JSON object and converts them on each read. A key the object lacks
 * falls back to a blank, which exists only in a lobby-form record and only for the lobby's
 * columns. Lookup, presence test and full listing share that rule, so they agree on which keys the
 * record has.
 */
#include "room/RoomRecord.h"

#include "app/RoomColumns.h"
#include "platform/Loose.h"

RoomRecord::RoomRecord(const QJsonObject& columns)
    : m_columns(columns)
{
}

std::shared_ptr<RoomRecord> RoomRecord::lobbyForm(const QJsonObject& carried)
{
    auto record = std::make_shared<RoomRecord>(carried);
    record->m_lobbyForm = true;
    return record;
}

QJsonValue RoomRecord::blank(const QString& name) const
{
    // Undefined means "no such key" here, and has() relies on it to tell an absent column from a
    // blank one.
    if (!m_lobbyForm || !RoomColumns::lobby().contains(name))
        return QJsonValue(QJsonValue::Undefined);
    return RoomColumns::isNumber(name) ? QJsonValue(0) : QJsonValue(QStringLiteral(""));
}

QJsonValue RoomRecord::value(const QString& name) const
{
    const auto found = m_columns.constFind(name);
    // The test is for the key and not for its value, so a column stored as null is returned as
    // null and not replaced by a blank.
    return found != m_columns.constEnd() ? found.value() : blank(name);
}

bool RoomRecord::has(const QString& name) const
{
    return m_columns.contains(name) || !blank(name).isUndefined();
}

QJsonObject RoomRecord::columns() const
{
    if (!m_lobbyForm)
        return m_columns;
    // Works on a copy: the blanks are filled in for the caller only, and a stored value is never
    // overwritten.
    QJsonObject all = m_columns;
    for (const QString& name : RoomColumns::lobby())
        if (!all.contains(name))
            all.insert(name, blank(name));
    return all;
}

QString RoomRecord::text(const char* name) const { return Loose::asText(value(QString::fromLatin1(name))); }

QString RoomRecord::RoomName() const { return text("RoomName"); }
QString RoomRecord::ServerIP() const { return text("ServerIP"); }
QString RoomRecord::ID() const { return text("ID"); }
QString RoomRecord::Password() const { return text("Password"); }
QString RoomRecord::AudioType() const { return text("AudioType"); }
QString RoomRecord::FMSServer() const { return text("FMSServer"); }
QString RoomRecord::RoomVersion() const { return text("RoomVersion"); }
QString RoomRecord::Protect() const { return text("Protect"); }
QString RoomRecord::RtID() const { return text("RtID"); }
QString RoomRecord::Hide() const { return text("Hide"); }
QString RoomRecord::LastMoon() const { return text("LastMoon"); }

// A quick join marks the record with a real truth value; a column read from XML would be the
// text "true", which counts the same.
bool RoomRecord::AutoJoin() const
{
    const QJsonValue v = value(QStringLiteral("AutoJoin"));
    // Text must match exactly: "True" or "1" as text reads as false, while a number or truth value
    // goes through the loose rules.
    return v.isString() ? v.toString() == QLatin1String("true") : Loose::asBool(v);
}

int RoomRecord::Step() const { return Loose::asInt(value(QStringLiteral("Step"))); }
// This and the next three live fields read the stored object directly, so a missing one reaches
// the conversion as undefined and never as a lobby blank.
int RoomRecord::Status() const { return Loose::asInt(m_columns.value(QStringLiteral("Status"))); }
bool RoomRecord::YesNo() const { return Loose::asBool(m_columns.value(QStringLiteral("YesNo"))); }
bool RoomRecord::CunZhangDead() const { return Loose::asBool(m_columns.value(QStringLiteral("CunZhangDead"))); }
int RoomRecord::FaYanUser() const { return Loose::asInt(m_columns.value(QStringLiteral("FaYanUser"))); }
