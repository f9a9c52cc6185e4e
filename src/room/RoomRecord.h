#pragma once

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

    QJsonValue value(const QString& name) const { return m_columns.value(name); }
    void setValue(const QString& name, const QJsonValue& value) { m_columns.insert(name, value); }
    bool has(const QString& name) const { return m_columns.contains(name); }
    const QJsonObject& columns() const { return m_columns; }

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

    QJsonObject m_columns;
};
