#pragma once

#include <array>
#include <optional>

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include "platform/OncePerTurn.h"
#include "room/RoomUsers.h"

class RoomUser_ShuPing;
class roomphone;

// Draws the room's players on the eighteen seat tiles and turns a tap on a tile into a request
// for the player panel.
class RoomSeatRefresh : public QObject {
    Q_OBJECT
public:
    explicit RoomSeatRefresh(roomphone& room);

    // Seat n's tile (1..18), drawn as the records stand; none for any other number.
    RoomUser_ShuPing* GetPlayerChild(int position);
    // The eighteen tiles, drawn as the records stand.
    const QList<RoomUser_ShuPing*>& tiles();
    // The seats: each record on its tile with the role icon the viewer may see; empty seats hidden.
    // The records take the names their seats show at once; the tiles are drawn once a turn of the
    // event loop, from what the last frame of the turn left, so that a flood of seat lists costs
    // one drawing a turn, not one a frame. Whatever reads or changes a tile gets it through
    // GetPlayerChild or tiles(), which draw first what is due.
    void drawSeats();
    // The drawing asked for in this turn, done now (nothing when none is due).
    void drawPending();
    // The speaking mark off on every seat. Drawing never shows one, so a drawing still due need
    // not come first: a flood of game starts draws the seats once a turn all the same.
    void endSpeeches();
    // How many times the tiles were drawn.
    quint64 draws() const { return m_draws; }
    void ClearAvatar();
    void ShowUserAction(int position, const std::optional<QJsonObject>& user);

signals:
    // The player panel opens with this request.
    void playerPanelRequested(const QJsonObject& request);

private:
    void wirePlayerPanel();
    QJsonObject roomColumns() const;
    // Each seat's first record in the room, by seat number (none for seat 0 and empty seats).
    using Seated = std::array<QJsonObject*, RoomUsers::Seats + 1>;
    Seated seatedRecords();
    void keepShownNames();
    void draw();
    // What the seat's player said this game, for the panel's record: the newest whole lines that
    // fit in RoomLog::MaxRecordChars with a break between each, oldest first.
    QJsonArray speechRecord(int position) const;

    roomphone& m_room;
    OncePerTurn m_drawing;
    quint64 m_draws = 0;
};
