#pragma once

#include <QJsonArray>
#include <QJsonValue>

class roomphone;

// Players sitting down, standing up, coming and going between games: the replies to `READY`
// and `QILI`, the refusals, and the arrival and departure notices.
class RoomArrivalHandlers {
public:
    explicit RoomArrivalHandlers(roomphone& room);

    void btnQiLi_Click();
    void OnReadyBack(const QJsonValue& data);
    void OnQiLiBack(const QJsonValue& data);
    void OnReadyError(const QJsonValue& data);
    void OnUserCome(const QJsonValue& user);
    void OnUserLeft(const QJsonValue& data);

private:
    void rebuild(const QJsonArray& users);
    void seatButtons();
    void startButton(bool onlyBetweenGames);

    roomphone& m_room;
};
