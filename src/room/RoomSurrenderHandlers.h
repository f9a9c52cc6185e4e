#pragma once

#include <QJsonValue>
#include <QObject>

class roomphone;

// The werewolves giving up: the surrender button by role, the proposal with its 3-minute and
// 10-second rules, the question to the others, and the server's reports of a surrender.
class RoomSurrenderHandlers : public QObject {
    Q_OBJECT
public:
    explicit RoomSurrenderHandlers(roomphone& room);

    void ShowTouXiang();
    void btnTouXiang_clickHandler();
    void OnTouXiangTimer();
    void OnTouXiang(const QJsonValue& data);
    void OnAlert(bool yes);
    void OnAllTouXiang(const QJsonValue& data);
    void OnHHTouXiang(const QJsonValue& data);

private:
    roomphone& m_room;
};
