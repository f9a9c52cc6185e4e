#pragma once

#include <QObject>

class RoomCourtship;
class RoomGiftHandlers;
class RoomRoleEvents;
class RoomSeatRequests;
class RoomTableControls;
class roomphone;

// The table's commands outside a game's course: the quick replies, auto-play and the host's
// removal, the seat requests, gifts, the special roles' events and courtship. Each topic installs
// its commands and operations on the room screen when it is made.
class RoomTableCommands : public QObject {
    Q_OBJECT
public:
    explicit RoomTableCommands(roomphone& room);

    RoomTableControls& controls() const { return *m_controls; }
    RoomSeatRequests& seatRequests() const { return *m_seatRequests; }
    RoomGiftHandlers& gifts() const { return *m_gifts; }
    RoomRoleEvents& roleEvents() const { return *m_roleEvents; }
    RoomCourtship& courtship() const { return *m_courtship; }

private:
    // QObjects with the room screen as parent.
    RoomTableControls* m_controls;
    RoomSeatRequests* m_seatRequests;
    RoomGiftHandlers* m_gifts;
    RoomRoleEvents* m_roleEvents;
    RoomCourtship* m_courtship;
};
