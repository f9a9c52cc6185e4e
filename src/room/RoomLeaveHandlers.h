#pragma once

#include <QJsonValue>

class roomphone;

// Ways out of the room that the server or the clock start: being sent away because the
// account entered elsewhere, and the idle exit of a waiting room.
class RoomLeaveHandlers {
public:
    explicit RoomLeaveHandlers(roomphone& room);

    // (Re)starts the once-a-minute idle check.
    void startAutoExit();
    void OnCheckAutoExit();
    void OnDrop(const QJsonValue& data);

private:
    void stopAutoExit();

    roomphone& m_room;
};
