#pragma once

#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

class RoomRecord;
class XmlElement;

// Turns the web service's room rows (DataSet XML: a root whose children are `ds` rows, one
// child element per column) into room records. Two forms exist: the whole row, every column the
// server sent kept as text, used wherever a record comes straight from one reply (quick join,
// the return to an unfinished game, invitations, following a friend); and the lobby's list form,
// which keeps only the twenty columns the lobby and the room screen read, three of them as
// whole numbers.
class RoomRowReader {
public:
    // Whole-row form: every child element's text under its name.
    static std::shared_ptr<RoomRecord> read(const XmlElement& row);

    // The lobby's form: exactly the list columns, missing ones as "" (or 0 for the numbers).
    static std::shared_ptr<RoomRecord> readLobby(const XmlElement& row);

    // The first `ds` row of a reply, whole-row form; null when the text is not well-formed XML
    // (or passes the reader's limits) or holds no such row.
    static std::shared_ptr<RoomRecord> firstRow(const QString& xml);

    // One lobby record per child element of the root, in document order. `ok` is false when
    // the text is not well-formed XML (the caller then keeps what it had); a text that parses
    // but holds no element gives an empty list.
    static QList<std::shared_ptr<RoomRecord>> lobbyRows(const QString& xml, bool* ok);

    // The columns of the lobby's form, in the order it builds them.
    static const QStringList& lobbyColumns();

};
