#include "room/RoomRowReader.h"

#include <QJsonObject>
#include <QStringList>

#include "platform/Loose.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"
#include "room/RoomRecord.h"

namespace {

bool isNumberColumn(const QString& name)
{
    return name == QLatin1String("RtID") || name == QLatin1String("Step") || name == QLatin1String("MasterID");
}

} // namespace

const QStringList& RoomRowReader::lobbyColumns()
{
    static const QStringList columns = {
        QStringLiteral("ID"),         QStringLiteral("RtID"),        QStringLiteral("RoomName"),
        QStringLiteral("RoomVersion"), QStringLiteral("InSLevel"),   QStringLiteral("InBLevel"),
        QStringLiteral("MaxUser"),    QStringLiteral("ServerName"),  QStringLiteral("ServerIP"),
        QStringLiteral("RoomServer"), QStringLiteral("OnlineCount"), QStringLiteral("Step"),
        QStringLiteral("BetBeiShu"),  QStringLiteral("Protect"),     QStringLiteral("FMSServer"),
        QStringLiteral("AudioType"),  QStringLiteral("MasterID"),    QStringLiteral("MasterName"),
        QStringLiteral("Password"),   QStringLiteral("Hide"),
    };
    return columns;
}

std::shared_ptr<RoomRecord> RoomRowReader::read(const XmlElement& row)
{
    QJsonObject columns;
    for (XmlElement cell = row.firstChildElement(); !cell.isNull(); cell = cell.nextSiblingElement())
        columns.insert(cell.tagName(), cell.text());
    return std::make_shared<RoomRecord>(columns);
}

std::shared_ptr<RoomRecord> RoomRowReader::readLobby(const XmlElement& row)
{
    QJsonObject columns;
    for (const QString& name : lobbyColumns()) {
        const QString text = row.firstChildElement(name).text();
        if (isNumberColumn(name))
            columns.insert(name, Loose::asInt(text));
        else
            columns.insert(name, text);
    }
    return std::make_shared<RoomRecord>(columns);
}

// Cell texts are kept exactly, blanks included: a password of one blank is still a password.
std::shared_ptr<RoomRecord> RoomRowReader::firstRow(const QString& xml)
{
    const std::optional<XmlDocument> doc = XmlDocument::parse(xml);
    if (!doc)
        return nullptr;
    const XmlElement row = doc->firstElementByTagName(QStringLiteral("ds"));
    if (row.isNull())
        return nullptr;
    QJsonObject columns;
    for (XmlElement cell = row.firstChildElement(); !cell.isNull(); cell = cell.nextSiblingElement())
        if (!columns.contains(cell.tagName()))
            columns.insert(cell.tagName(), cell.text());
    return std::make_shared<RoomRecord>(columns);
}

// The whole text is read first, so a reply that is not well-formed gives nothing at all.
QList<std::shared_ptr<RoomRecord>> RoomRowReader::lobbyRows(const QString& xml, bool* ok)
{
    QList<std::shared_ptr<RoomRecord>> records;
    if (ok)
        *ok = true;
    // A reply without any markup (an error word, say) is a list without rows.
    if (!xml.contains(QLatin1Char('<')))
        return records;
    const std::optional<XmlDocument> doc = XmlDocument::parse(xml);
    if (!doc) {
        if (ok)
            *ok = false;
        return records;
    }
    for (XmlElement row = doc->root().firstChildElement(); !row.isNull(); row = row.nextSiblingElement())
        records.append(readLobby(row));
    return records;
}
