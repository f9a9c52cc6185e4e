#pragma once

#include <QJsonValue>
#include <QObject>

class roomphone;

// The table's side of a gift: the line that tells everybody who gave what to whom, and the
// giver's message box with the server's result.
class RoomGiftHandlers : public QObject {
    Q_OBJECT
public:
    explicit RoomGiftHandlers(roomphone& room);

    void OnGift(const QJsonValue& data);
    void OnGiftResult(const QJsonValue& data);

private:
    roomphone& m_room;
};
