#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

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
    // The room name for the question; empty when the XML is not well-formed.
    static QString roomName(const QString& xml);
    // The room number (an integer, else nothing) and the password.
    static std::optional<Taken> take(const QString& xml);
    // The first `ds` row of a web-service reply, each child as a text column.
    static std::optional<QJsonObject> firstRow(const QString& reply);
};
