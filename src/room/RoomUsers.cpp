/*
 * Copies the room's user records into a bounded list and indexes it by user ID. assign() empties
 * the list and passes each object to add(), which settles the seat or the watching place before
 * the record is cut down and stored. The cutting is a recursion between boundedObject and
 * boundedValue over one shared budget, so nested data draws on the same limits as the top level.
 * Records are only appended or cleared as a whole, which keeps the positions in the index valid.
 */
#include "room/RoomUsers.h"

#include <algorithm>

#include "platform/ShownText.h"
#include "room/RoomState.h"

namespace {

// What is left of a record's budgets while it is copied.
struct Left {
    qsizetype members = RoomUsers::MaxMembers;
    qsizetype text = RoomUsers::MaxRecordText;
};

QJsonValue boundedValue(const QJsonValue& value, int depth, Left& left);

QJsonObject boundedObject(const QJsonObject& object, int depth, Left& left)
{
    QJsonObject kept;
    for (auto it = object.begin(); it != object.end() && left.members > 0; ++it) {
        // A member is charged before its value is looked at, so one that is left out for its depth
        // still counts.
        --left.members;
        const QJsonValue value = boundedValue(it.value(), depth + 1, left);
        if (!value.isUndefined())
            kept.insert(ShownText::leftWhole(it.key(), RoomUsers::MaxKeyLength).toString(), value);
    }
    return kept;
}

// The value as kept, undefined when it is left out: a list or an object past the depth.
QJsonValue boundedValue(const QJsonValue& value, int depth, Left& left)
{
    qsizetype& textLeft = left.text;
    if (value.isString()) {
        const QString text = value.toString();
        // With 100 characters left in the record, a text of 300 is cut to at most 100, although
        // one text alone may have 512.
        const qsizetype room = std::min(RoomUsers::MaxTextLength, textLeft);
        if (text.size() <= room) {
            textLeft -= text.size();
            return value;
        }
        const QStringView cut = ShownText::leftWhole(text, room);
        textLeft -= cut.size();
        return cut.toString();
    }
    if (!value.isObject() && !value.isArray())
        return value;
    // A record's own members are at depth 1, so containers at depths 1 and 2 are kept and one at
    // depth 3 is left out, while plain values there stay.
    if (depth >= RoomUsers::MaxDepth)
        return QJsonValue(QJsonValue::Undefined);
    if (value.isObject())
        return boundedObject(value.toObject(), depth, left);
    QJsonArray kept;
    const QJsonArray list = value.toArray();
    for (qsizetype i = 0; i < list.size() && left.members > 0; ++i) {
        --left.members;
        const QJsonValue entry = boundedValue(list.at(i), depth + 1, left);
        if (!entry.isUndefined())
            kept.append(entry);
    }
    return kept;
}

} // namespace

QJsonObject RoomUsers::bounded(const QJsonObject& record)
{
    Left left;
    return boundedObject(record, 0, left);
}

void RoomUsers::clear()
{
    m_records.clear();
    m_byId.clear();
    std::fill(std::begin(m_seatHeld), std::end(m_seatHeld), false);
    m_watching = 0;
}

void RoomUsers::assign(const QJsonArray& users, const QString& viewerId)
{
    clear();
    for (const QJsonValue& user : users) {
        if (user.isObject())
            add(user.toObject(), viewerId);
    }
}

bool RoomUsers::add(const QJsonObject& record, const QString& viewerId)
{
    const QString id = RoomState::userId(record);
    if (m_byId.contains(id))
        return false;
    const int seat = RoomState::position(record);
    // A second record for seat 5 finds it held and counts as watching, as does seat 0 or 19.
    const bool freeSeat = seat >= 1 && seat <= Seats && !m_seatHeld[seat];
    if (freeSeat) {
        m_seatHeld[seat] = true;
    } else if (id != viewerId) { // the viewer watching is kept whatever the cap
        if (m_watching >= MaxWatching)
            return false;
        ++m_watching;
    }
    // The size before the append is the new record's position, so this line must come first.
    m_byId.insert(id, m_records.size());
    m_records.append(bounded(record));
    return true;
}

QJsonObject* RoomUsers::find(const QString& userId)
{
    const auto at = m_byId.constFind(userId);
    return at == m_byId.constEnd() ? nullptr : &m_records[*at];
}
