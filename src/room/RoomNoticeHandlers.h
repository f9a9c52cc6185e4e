#pragma once

#include <QJsonValue>

class roomphone;

// The server's notices to the whole table that change nothing but the log.
class RoomNoticeHandlers {
public:
    explicit RoomNoticeHandlers(roomphone& room);

    void OnKouFen(const QJsonValue& data);

private:
    roomphone& m_room;
};
