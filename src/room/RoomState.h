#pragma once

#include <memory>
#include <optional>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "room/RoomUsers.h"

class RoomRecord;

// Everything the room screen knows about the table, as plain data: the handlers update it and
// the screen draws from it. Defaults are those of a freshly built room screen.
struct RoomState {
    RoomState();

    // The message counter stamped into every client message: 0..10, then 0 again.
    int index() const { return m_index; }
    void setIndex(int value) { m_index = value > 10 ? 0 : value; }

    bool hadaction = false;
    int actiontargetid = 0;
    bool hadduren = false;
    bool hadjiuren = false;
    bool beiyu = false;
    bool chahua = false;
    bool cantouxiang = true;
    bool YesNo = true;
    bool hadvote = false;
    int TuoGuanCiShu = 0;
    int lastshouhu = 0;
    bool hadfayan = false;
    QDateTime actiontime;

    std::shared_ptr<RoomRecord> RoomInfo;
    // The viewer's own seat record; an empty record until the first snapshot, none after the
    // room was torn down.
    std::optional<QJsonObject> UserInfo = QJsonObject();
    QString UserID;
    QDateTime lastlivetime;
    QDateTime starttime;
    RoomUsers roomusers;
    QList<QJsonObject> BiaoZhuArray;
    QJsonArray usermessages;
    QString Server;
    QString roomid;

    // Seat record fields through the loose value rules.
    static int position(const QJsonObject& record);
    static int identity(const QJsonObject& record);
    static bool alive(const QJsonObject& record);
    static QString userId(const QJsonObject& record);
    // The player's nickname as written (`User.NickName`); escape it before it goes into a line.
    static QString nickName(const QJsonObject& record);

    // The viewer's seat number, 0 without a seat or a record.
    int ownPosition() const;

private:
    int m_index = 0;
};
