#pragma once

#include <QJsonValue>
#include <QObject>

class roomphone;

// The seat requests that the seat tiles and the player panel pass up: the host's kick, taking a
// chosen empty seat and a VIP's seat grab, with the server's notices of a kick and of a grab.
class RoomSeatRequests : public QObject {
    Q_OBJECT
public:
    explicit RoomSeatRequests(roomphone& room);

    void DoKick(int userId);
    void ZhanWei(int position);
    void DoQiangWei(int userId);
    void OnKick(const QJsonValue& data);
    void OnQiangWei(const QJsonValue& data);

private:
    bool protectedRoom() const;

    roomphone& m_room;
};
