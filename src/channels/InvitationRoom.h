#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "platform/XmlDocument.h"

// The room of an invitation as it travels between friends: the room record written as one
// `ds` element with its 27 fields. What the invited side takes from it is only the room
// number, its password and its name (for the question); the rest of the record comes from the
// web service.
class InvitationRoom {
public:
    struct Taken {
        int roomId = 0;
        QString password;
    };

    // "<ds><ID>…</ID>…<Hide>…</Hide></ds>": fields in their fixed order, text escaped, a field
    // the record lacks written as "undefined".
    static QString write(const QJsonObject& room);
    // Longest and deepest room XML taken from another player; anything past it is refused.
    static constexpr qsizetype MaxChars = 8 * 1024;
    static constexpr int MaxDepth = 4;

    // The room name for the question; empty when the XML is not well-formed or too big.
    static QString roomName(const QString& xml);
    // The room number (an integer, else nothing) and the password.
    static std::optional<Taken> take(const QString& xml);

private:
    static std::optional<XmlDocument> parse(const QString& xml);
};
