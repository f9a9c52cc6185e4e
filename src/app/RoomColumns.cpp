/*
 * Turns a room row from a server reply into a JSON object keyed by column name. A list of names
 * becomes a lookup table once, then each row is walked a single time and only cells whose tag is
 * in the table are taken. The full form keeps every value as text, while the lobby form converts a
 * few columns to integers.
 */
#include "app/RoomColumns.h"

#include <vector>

#include <QHash>

#include "platform/Loose.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"

namespace {

// What the room screen reads from its record besides the written columns: it sets them itself,
// and a row that carries them hands them on as the server sent them.
const char* const RoomScreenKeys[] = {"AutoJoin", "Status", "LastMoon", "YesNo", "CunZhangDead", "FaYanUser",
                                      "YiYanUser"};

// Numbers the names from 0, giving walk an index for its flags. The names must be distinct: for
// {"a", "a"} the second insert would store 1 in a table of size 1, outside the flags.
QHash<QString, int> places(const QStringList& names)
{
    QHash<QString, int> found;
    for (const QString& name : names)
        found.insert(name, int(found.size()));
    return found;
}

// One walk over the row's children: `take` gets the first element of each known name.
template <typename Take>
void walk(const XmlElement& row, const QHash<QString, int>& known, const Take& take)
{
    std::vector<bool> seen(size_t(known.size()), false);
    for (XmlElement cell = row.firstChildElement(); !cell.isNull(); cell = cell.nextSiblingElement()) {
        const auto place = known.constFind(cell.tagName());
        // The end test must come first, as an unknown tag has no place to read. A repeated tag is
        // skipped, so the first cell wins even when it is blank.
        if (place == known.constEnd() || seen[size_t(*place)])
            continue;
        seen[size_t(*place)] = true;
        take(place.key(), cell);
    }
}

} // namespace

const QStringList& RoomColumns::written()
{
    // These names also feed whole(), so one added here must not already be in RoomScreenKeys.
    static const QStringList columns = {
        QStringLiteral("ID"),         QStringLiteral("RoomVersion"), QStringLiteral("RoomName"),
        QStringLiteral("InSLevel"),   QStringLiteral("InBLevel"),    QStringLiteral("MaxUser"),
        QStringLiteral("ServerName"), QStringLiteral("ServerIP"),    QStringLiteral("RoomIndex"),
        QStringLiteral("RoomServer"), QStringLiteral("RtID"),        QStringLiteral("OnlineCount"),
        QStringLiteral("Step"),       QStringLiteral("Password"),    QStringLiteral("DueTime"),
        QStringLiteral("RtTypeName"), QStringLiteral("BetBeiShu"),   QStringLiteral("Bet"),
        QStringLiteral("BetLimit"),   QStringLiteral("Protect"),     QStringLiteral("FMSServer"),
        QStringLiteral("AudioType"),  QStringLiteral("MasterID"),    QStringLiteral("MasterName"),
        QStringLiteral("CreateID"),   QStringLiteral("price"),       QStringLiteral("Hide"),
    };
    return columns;
}

const QStringList& RoomColumns::lobby()
{
    static const QStringList columns = {
        QStringLiteral("ID"),          QStringLiteral("RtID"),        QStringLiteral("RoomName"),
        QStringLiteral("RoomVersion"), QStringLiteral("InSLevel"),    QStringLiteral("InBLevel"),
        QStringLiteral("MaxUser"),     QStringLiteral("ServerName"),  QStringLiteral("ServerIP"),
        QStringLiteral("RoomServer"),  QStringLiteral("OnlineCount"), QStringLiteral("Step"),
        QStringLiteral("BetBeiShu"),   QStringLiteral("Protect"),     QStringLiteral("FMSServer"),
        QStringLiteral("AudioType"),   QStringLiteral("MasterID"),    QStringLiteral("MasterName"),
        QStringLiteral("Password"),    QStringLiteral("Hide"),
    };
    return columns;
}

bool RoomColumns::isNumber(const QString& name)
{
    // Other columns that look numeric, such as MaxUser, stay text in the lobby form.
    return name == QLatin1String("RtID") || name == QLatin1String("Step") || name == QLatin1String("MasterID");
}

QJsonObject RoomColumns::whole(const XmlElement& row)
{
    // Built on the first call and reused for later rows. A column the row lacks is left out of the
    // result, not inserted as blank.
    static const QHash<QString, int> known = [] {
        QStringList names = written();
        for (const char* key : RoomScreenKeys)
            names << QString::fromLatin1(key);
        return places(names);
    }();
    QJsonObject columns;
    walk(row, known, [&columns](const QString& name, const XmlElement& cell) { columns.insert(name, cell.text()); });
    return columns;
}

QJsonObject RoomColumns::lobbyCarried(const XmlElement& row)
{
    static const QHash<QString, int> known = places(lobby());
    QJsonObject columns;
    walk(row, known, [&columns](const QString& name, const XmlElement& cell) {
        // A Step cell of "3" becomes the number 3, while a MaxUser cell of "12" remains the text
        // "12".
        if (isNumber(name))
            columns.insert(name, Loose::asInt(cell.text()));
        else
            columns.insert(name, cell.text());
    });
    return columns;
}

// Cell texts are kept exactly, blanks included: a password of one blank is still a password.
std::optional<QJsonObject> RoomColumns::firstRow(const QString& reply)
{
    const std::optional<XmlDocument> doc = XmlDocument::parse(reply);
    if (!doc)
        return std::nullopt;
    // Later "ds" rows are ignored. A row without any known column still gives an empty object,
    // which callers can tell apart from the missing value returned for bad XML or no row.
    const XmlElement row = doc->firstElementByTagName(QStringLiteral("ds"));
    if (row.isNull())
        return std::nullopt;
    return whole(row);
}
