#include "room/RoomRowReader.h"

#include <QDomDocument>
#include <QDomElement>
#include <QJsonObject>
#include <QStringList>

#include "platform/Loose.h"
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

std::shared_ptr<RoomRecord> RoomRowReader::read(const QDomElement& row)
{
    QJsonObject columns;
    for (QDomElement cell = row.firstChildElement(); !cell.isNull(); cell = cell.nextSiblingElement())
        columns.insert(cell.tagName(), cell.text());
    return std::make_shared<RoomRecord>(columns);
}

std::shared_ptr<RoomRecord> RoomRowReader::readLobby(const QDomElement& row)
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

std::shared_ptr<RoomRecord> RoomRowReader::firstRow(const QString& xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return nullptr;
    const QDomElement root = doc.documentElement();
    QDomElement row = root.tagName() == QLatin1String("ds") ? root : root.firstChildElement(QStringLiteral("ds"));
    if (row.isNull())
        row = doc.elementsByTagName(QStringLiteral("ds")).item(0).toElement();
    if (row.isNull())
        return nullptr;
    return read(row);
}

QList<std::shared_ptr<RoomRecord>> RoomRowReader::lobbyRows(const QString& xml, bool* ok)
{
    QList<std::shared_ptr<RoomRecord>> rows;
    if (ok)
        *ok = true;
    // A reply without any markup (an error word, say) is a list without rows.
    if (!xml.contains(QLatin1Char('<')))
        return rows;
    QDomDocument doc;
    if (!doc.setContent(xml)) {
        if (ok)
            *ok = false;
        return rows;
    }
    const QDomElement root = doc.documentElement();
    for (QDomElement row = root.firstChildElement(); !row.isNull(); row = row.nextSiblingElement())
        rows.append(readLobby(row));
    return rows;
}
