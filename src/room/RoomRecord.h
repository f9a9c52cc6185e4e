#pragma once

#include <memory>

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One room of the lobby's list, carried to the room screen: its columns by name, as the web
// service's row or an invitation gave them, plus the live fields the room screen writes while
// the user sits in the room. Values stay loose (a column read from XML is text, a live field a
// number or a truth value); readers convert through the loose value rules.
class RoomRecord {
public:
    RoomRecord() = default;
    explicit RoomRecord(const QJsonObject& columns);
    // A record of the lobby's list: `carried` holds the list columns its row carried; the other
    // list columns are the record's too and read as "" (the numbers as 0), so a row without
    // them costs little more than its place in the list.
    static std::shared_ptr<RoomRecord> lobbyForm(const QJsonObject& carried);

    QJsonValue value(const QString& name) const;
    void setValue(const QString& name, const QJsonValue& value) { m_columns.insert(name, value); }
    bool has(const QString& name) const;
    // Every key with its value; the lobby's form gives all its list columns.
    QJsonObject columns() const;

    // Columns read by the room screen, as text.
    QString RoomName() const;
    QString ServerIP() const;
    QString ID() const;
    QString Password() const;
    QString AudioType() const;
    QString FMSServer() const;
    QString RoomVersion() const;
    QString Protect() const;
    QString RtID() const;
    QString Hide() const;
    bool AutoJoin() const;

    // Live fields written by the room screen.
    QString LastMoon() const;
    void setLastMoon(const QString& value) { setValue(QStringLiteral("LastMoon"), value); }
    int Step() const;
    void setStep(int value) { setValue(QStringLiteral("Step"), value); }
    int Status() const;
    void setStatus(int value) { setValue(QStringLiteral("Status"), value); }
    bool YesNo() const;
    void setYesNo(bool value) { setValue(QStringLiteral("YesNo"), value); }
    bool CunZhangDead() const;
    void setCunZhangDead(bool value) { setValue(QStringLiteral("CunZhangDead"), value); }
    int FaYanUser() const;
    void setFaYanUser(int value) { setValue(QStringLiteral("FaYanUser"), value); }

private:
    QString text(const char* name) const;
    // What a key the record does not hold reads as: a list column's blank, else undefined.
    QJsonValue blank(const QString& name) const;

    QJsonObject m_columns;
    bool m_lobbyForm = false;
};
