#include "channels/InvitationRoom.h"

#include <QDomDocument>

#include "platform/Loose.h"

namespace {

const char* const RoomFields[] = {"ID",       "RoomVersion", "RoomName",   "InSLevel",   "InBLevel", "MaxUser",
                                  "ServerName", "ServerIP",  "RoomIndex",  "RoomServer", "RtID",     "OnlineCount",
                                  "Step",     "Password",    "DueTime",    "RtTypeName", "BetBeiShu", "Bet",
                                  "BetLimit", "Protect",     "FMSServer",  "AudioType",  "MasterID", "MasterName",
                                  "CreateID", "price",       "Hide"};

} // namespace

QString InvitationRoom::write(const QJsonObject& room)
{
    QString xml = QStringLiteral("<ds>");
    for (const char* field : RoomFields) {
        const QString name = QString::fromLatin1(field);
        const QJsonValue value = room.value(name);
        const QString text = value.isUndefined() ? QStringLiteral("undefined") : Loose::asText(value);
        xml += QLatin1Char('<') + name + QLatin1Char('>') + text.toHtmlEscaped() + QStringLiteral("</") + name
            + QLatin1Char('>');
    }
    return xml + QStringLiteral("</ds>");
}

QString InvitationRoom::roomName(const QString& xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return QString();
    return doc.documentElement().firstChildElement(QStringLiteral("RoomName")).text();
}

std::optional<InvitationRoom::Taken> InvitationRoom::take(const QString& xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return std::nullopt;
    const QDomElement ds = doc.documentElement();
    bool ok = false;
    Taken taken;
    taken.roomId = ds.firstChildElement(QStringLiteral("ID")).text().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    taken.password = ds.firstChildElement(QStringLiteral("Password")).text();
    return taken;
}

std::optional<QJsonObject> InvitationRoom::firstRow(const QString& reply)
{
    QDomDocument doc;
    if (!doc.setContent(reply))
        return std::nullopt;
    const QDomElement row = doc.elementsByTagName(QStringLiteral("ds")).item(0).toElement();
    if (row.isNull())
        return std::nullopt;
    QJsonObject columns;
    for (QDomElement e = row.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        columns.insert(e.tagName(), e.text());
    return columns;
}
