#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The records of everyone in the room, seated or watching, as the server last sent them. Whatever
// a server sends, the list stays bounded and keyed: one record per user ID (the first sent),
// every seat's first record, the viewer's own, and at most MaxWatching others. Each record is
// kept with at most MaxMembers members and list entries in all, no deeper than MaxDepth, names
// of at most MaxKeyLength and texts cut to whole characters within MaxTextLength each and
// MaxRecordText in all. Real rooms stay far
// below every cap. Handlers may change a record's members in place, but never its `UserID` or
// `Position`, which the keys were made from.
class RoomUsers {
public:
    static constexpr int Seats = 18;
    static constexpr qsizetype MaxWatching = 500;
    static constexpr qsizetype MaxMembers = 128;
    static constexpr qsizetype MaxKeyLength = 32;
    static constexpr int MaxDepth = 3;
    static constexpr qsizetype MaxTextLength = 512;
    static constexpr qsizetype MaxRecordText = 4096;

    void clear();
    // Takes the records (objects only) of a list the server sent in place of the present ones.
    // `viewerId` names the viewer, whose own record is kept whatever the caps.
    void assign(const QJsonArray& users, const QString& viewerId);
    // Adds a record; false when it is not kept: the user has one already, or the room is full.
    bool add(const QJsonObject& record, const QString& viewerId);
    QJsonObject* find(const QString& userId);

    // A record as it is kept.
    static QJsonObject bounded(const QJsonObject& record);

    const QList<QJsonObject>& records() const { return m_records; }
    qsizetype size() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    const QJsonObject& at(qsizetype i) const { return m_records.at(i); }
    const QJsonObject& first() const { return m_records.first(); }
    QList<QJsonObject>::iterator begin() { return m_records.begin(); }
    QList<QJsonObject>::iterator end() { return m_records.end(); }
    QList<QJsonObject>::const_iterator begin() const { return m_records.cbegin(); }
    QList<QJsonObject>::const_iterator end() const { return m_records.cend(); }
    QList<QJsonObject>::const_iterator cbegin() const { return m_records.cbegin(); }
    QList<QJsonObject>::const_iterator cend() const { return m_records.cend(); }

private:
    QList<QJsonObject> m_records;
    QHash<QString, qsizetype> m_byId;
    bool m_seatHeld[Seats + 1] = {};
    qsizetype m_watching = 0;
};
