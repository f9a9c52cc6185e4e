#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>
#include <QStringList>

class XmlElement;

// The columns of a room row (a `ds` element of the web service's DataSet XML, one child element
// per column) under the names the program knows: the 27 it writes out with an invitation, the
// 20 of the lobby's list, and the keys the room screen reads from the record it holds. A row is
// read by these names only, each once, in one walk over its children: any other child is
// nobody's column, so what a row costs does not grow with what else it carries.
class RoomColumns {
public:
    // The invitation's columns, in the order they are written.
    static const QStringList& written();
    // The lobby's list columns, in the order it builds them.
    static const QStringList& lobby();
    // Whether a lobby column holds a whole number (RtID, Step, MasterID).
    static bool isNumber(const QString& name);

    // The whole-row form: the text of each column that the program reads or passes on; of two
    // elements with one name the first counts.
    static QJsonObject whole(const XmlElement& row);
    // The lobby's form, sparse: only the list columns the row carries, numbers converted.
    static QJsonObject lobbyCarried(const XmlElement& row);
    // The whole-row form of a reply's first `ds` row; nothing when the reply is not well-formed
    // XML (or passes the reader's limits) or holds no such row.
    static std::optional<QJsonObject> firstRow(const QString& reply);
};
