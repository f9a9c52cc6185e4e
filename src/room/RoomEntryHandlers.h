#pragma once

#include <QJsonObject>
#include <QJsonValue>

class roomphone;

// The answer to entering a room: a refusal, or the snapshot of the room from which the whole
// table is rebuilt (on the first entry and on every reconnect).
class RoomEntryHandlers {
public:
    explicit RoomEntryHandlers(roomphone& room);

    void InRoomBack(const QJsonValue& data);

private:
    bool refuse(const QString& word);
    void fullRoom();
    void snapshot(const QJsonObject& data);
    void waitingRoom();
    void runningGame();

    roomphone& m_room;
};
