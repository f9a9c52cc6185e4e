#pragma once

class roomphone;

// Taking and leaving a seat at the table.
class RoomSeatHandlers {
public:
    explicit RoomSeatHandlers(roomphone& room);

    void btnReady_Click();

private:
    roomphone& m_room;
};
