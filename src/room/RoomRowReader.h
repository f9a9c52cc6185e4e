#pragma once

#include <memory>
#include <QList>
#include <QString>

class RoomRecord;
class XmlElement;

// Turns the web service's room rows (DataSet XML: a root whose children are `ds` rows, one
// child element per column) into room records. Two forms exist: the whole row, every column the
// program reads or passes on kept as text, used wherever a record comes straight from one reply
// (quick join, the return to an unfinished game, an accepted invitation, following a friend); and the lobby's list
// form, which keeps only the twenty columns the lobby and the room screen read, three of them
// as whole numbers.
class RoomRowReader {
public:
    // A real lobby lists a few hundred rooms; a reply with more than this many rows is no list.
    static constexpr int MaxRooms = 10000;

    // Whole-row form.
    static std::shared_ptr<RoomRecord> read(const XmlElement& row);

    // The lobby's form: the list columns, missing ones reading as "" (or 0 for the numbers).
    static std::shared_ptr<RoomRecord> readLobby(const XmlElement& row);

    // The first `ds` row of a reply, whole-row form; null when the text is not well-formed XML
    // (or passes the reader's limits) or holds no such row.
    static std::shared_ptr<RoomRecord> firstRow(const QString& xml);

    // One lobby record per child element of the root, in document order. `ok` is false when
    // the text is not well-formed XML, passes the reader's limits or holds more than MaxRooms
    // rows (the caller then keeps what it had); a text that parses but holds no element gives
    // an empty list.
    static QList<std::shared_ptr<RoomRecord>> lobbyRows(const QString& xml, bool* ok);
};
