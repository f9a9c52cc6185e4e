/*
 * Writes a room record as XML for an invitation and reads back the few values the invited side
 * uses. Both readers go through parse(), so the size and depth limits hold for each, and each
 * parses the text anew because nothing is kept between calls.
 */
#include "channels/InvitationRoom.h"

#include "app/RoomColumns.h"
#include "platform/Loose.h"
#include "platform/NumberText.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"

QString InvitationRoom::write(const QJsonObject& room)
{
    QString xml = QStringLiteral("<ds>");
    for (const QString& name : RoomColumns::written()) {
        const QJsonValue value = room.value(name);
        // Escaping keeps a player's text from opening or closing elements: a room named `A<B`
        // travels as `A&lt;B`.
        const QString text = value.isUndefined() ? QStringLiteral("undefined") : Loose::asText(value);
        xml += QLatin1Char('<') + name + QLatin1Char('>') + text.toHtmlEscaped() + QStringLiteral("</") + name
            + QLatin1Char('>');
    }
    return xml + QStringLiteral("</ds>");
}

std::optional<XmlDocument> InvitationRoom::parse(const QString& xml)
{
    // Another player wrote this text: a room record is a few hundred bytes and three levels
    // deep, so anything much longer or deeper is not one.
    return XmlDocument::parse(xml, MaxChars, MaxDepth);
}

QString InvitationRoom::roomName(const QString& xml)
{
    const std::optional<XmlDocument> doc = parse(xml);
    if (!doc)
        return QString();
    return doc->root().firstChildElement(QStringLiteral("RoomName")).text();
}

std::optional<InvitationRoom::Taken> InvitationRoom::take(const QString& xml)
{
    const std::optional<XmlDocument> doc = parse(xml);
    if (!doc)
        return std::nullopt;
    const XmlElement ds = doc->root();
    bool ok = false;
    Taken taken;
    // Without an integer ID the whole record is refused, as there would be no room to ask the web
    // service for. The password is taken as it stands, unchecked.
    taken.roomId = NumberText::toInt(ds.firstChildElement(QStringLiteral("ID")).text(), &ok);
    if (!ok)
        return std::nullopt;
    taken.password = ds.firstChildElement(QStringLiteral("Password")).text();
    return taken;
}
