#include "room/RoomRowReader.h"

#include <QDomDocument>
#include <QXmlStreamReader>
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
    const std::optional<QList<Row>> rows = parse(xml, QStringLiteral("ds"));
    if (!rows || rows->isEmpty())
        return nullptr;
    QJsonObject columns;
    for (const auto& [name, text] : rows->first())
        if (!columns.contains(name))
            columns.insert(name, text);
    return std::make_shared<RoomRecord>(columns);
}

QList<std::shared_ptr<RoomRecord>> RoomRowReader::lobbyRows(const QString& xml, bool* ok)
{
    QList<std::shared_ptr<RoomRecord>> records;
    if (ok)
        *ok = true;
    // A reply without any markup (an error word, say) is a list without rows.
    if (!xml.contains(QLatin1Char('<')))
        return records;
    const std::optional<QList<Row>> rows = parse(xml, QString());
    if (!rows) {
        if (ok)
            *ok = false;
        return records;
    }
    for (const Row& row : *rows) {
        QJsonObject columns;
        for (const QString& name : lobbyColumns()) {
            QString text;
            for (const auto& cell : row) {
                if (cell.first == name) {
                    text = cell.second;
                    break;
                }
            }
            if (isNumberColumn(name))
                columns.insert(name, Loose::asInt(text));
            else
                columns.insert(name, text);
        }
        records.append(std::make_shared<RoomRecord>(columns));
    }
    return records;
}

// Reads the whole text first, so a reply that is not well-formed gives nothing at all. Cell
// texts are kept exactly, blanks included: a password of one blank is still a password.
std::optional<QList<RoomRowReader::Row>> RoomRowReader::parse(const QString& xml, const QString& rowName)
{
    QXmlStreamReader reader(xml);
    QList<Row> rows;
    int depth = 0;
    // While inside a row: the depth of the row element; cells are its direct children.
    int rowDepth = -1;
    Row current;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = reader.name().toString();
            if (rowDepth < 0) {
                const bool isRow = rowName.isEmpty() ? depth == 2 : name == rowName;
                if (isRow) {
                    rowDepth = depth;
                    current.clear();
                }
            } else if (depth == rowDepth + 1) {
                current.append({name, reader.readElementText(QXmlStreamReader::IncludeChildElements)});
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == rowDepth) {
                rows.append(current);
                rowDepth = -1;
            }
            --depth;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return rows;
}
