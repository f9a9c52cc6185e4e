#pragma once

#include <functional>

#include <QObject>

class RoomUser_ShuPing;
class roomphone;

// A tap on a seat tile's action button, as the tile answers it before the table is asked: a
// player out of the game is no target of a night action or a vote, the potions, the shot and
// the successor are asked about first, and the lovers' box needs the other seat's number. The
// tile's record is read at the tap and again when an answer comes; an emptied tile does nothing.
class SeatActionRules : public QObject {
    Q_OBJECT
public:
    explicit SeatActionRules(roomphone& room);

private:
    void wire(RoomUser_ShuPing* tile);
    void DoAction(RoomUser_ShuPing* tile, int action, const QString& lovers);
    void DoVote(RoomUser_ShuPing* tile);
    // Asks, then hands the tile's player (as the answer finds it) to `go`.
    void askThen(RoomUser_ShuPing* tile, const QString& question, const QString& title, std::function<void(int userId, int seat)> go);
    bool refuseOut(const RoomUser_ShuPing* tile);

    roomphone& m_room;
};
