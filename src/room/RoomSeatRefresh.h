#pragma once

#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

class RoomUser_ShuPing;
class roomphone;

// Draws the room's players on the eighteen seat tiles and turns a tap on a tile into a request
// for the player panel.
class RoomSeatRefresh : public QObject {
    Q_OBJECT
public:
    explicit RoomSeatRefresh(roomphone& room);

    // Seat n's tile (1..18); none for any other number.
    RoomUser_ShuPing* GetPlayerChild(int position) const;
    // The seats: each record on its tile with the role icon the viewer may see; empty seats hidden.
    void drawSeats();
    void ClearAvatar();
    void ShowUserAction(int position, const std::optional<QJsonObject>& user);

signals:
    // The player panel opens with this request.
    void playerPanelRequested(const QJsonObject& request);

private:
    void wirePlayerPanel();
    QJsonObject roomColumns() const;
    void keepShownName(QJsonObject& record, const RoomUser_ShuPing& tile);
    // What the seat's player said this game, for the panel's record: the newest whole lines that
    // fit in RoomLog::MaxRecordChars with a break between each, oldest first.
    QJsonArray speechRecord(int position) const;

    roomphone& m_room;
};
