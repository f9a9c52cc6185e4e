#include "room/RoomRowReader.h"

#include "app/RoomColumns.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"
#include "room/RoomRecord.h"

std::shared_ptr<RoomRecord> RoomRowReader::read(const XmlElement& row)
{
    return std::make_shared<RoomRecord>(RoomColumns::whole(row));
}

std::shared_ptr<RoomRecord> RoomRowReader::readLobby(const XmlElement& row)
{
    return RoomRecord::lobbyForm(RoomColumns::lobbyCarried(row));
}

std::shared_ptr<RoomRecord> RoomRowReader::firstRow(const QString& xml)
{
    const std::optional<QJsonObject> columns = RoomColumns::firstRow(xml);
    return columns ? std::make_shared<RoomRecord>(*columns) : nullptr;
}

// A reply that is not well-formed gives nothing at all; one with too many rows is refused as
// soon as the first row past the cap begins, without reading further.
QList<std::shared_ptr<RoomRecord>> RoomRowReader::lobbyRows(const QString& xml, bool* ok)
{
    QList<std::shared_ptr<RoomRecord>> records;
    if (ok)
        *ok = true;
    // A reply without any markup (an error word, say) is a list without rows.
    if (!xml.contains(QLatin1Char('<')))
        return records;
    // Too many rows counts as unreadable, as a reply past the reader's other limits does: a
    // list cut short would pass for the whole list.
    XmlDocument::Limits limits;
    limits.maxRows = MaxRooms;
    const std::optional<XmlDocument> doc = XmlDocument::parse(xml, limits);
    if (!doc) {
        if (ok)
            *ok = false;
        return records;
    }
    for (XmlElement row = doc->root().firstChildElement(); !row.isNull(); row = row.nextSiblingElement())
        records.append(readLobby(row));
    return records;
}
