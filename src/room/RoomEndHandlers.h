#pragma once

#include <QJsonValue>
#include <QObject>

class roomphone;

// The end of a game and the way back to the waiting table: the server's result texts, the
// reset of every per-game field, button, timer and seat, and a player put out for inactivity.
class RoomEndHandlers : public QObject {
    Q_OBJECT
public:
    explicit RoomEndHandlers(roomphone& room);

    void OnGameEnd(const QJsonValue& data);
    void Reset();
    void OnAutoOut(const QJsonValue& data);

private:
    void resetTimers();

    roomphone& m_room;
};
