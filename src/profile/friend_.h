#pragma once

#include <memory>

#include "app/SubPanel.h"

class RoomRecord;

// The friend centre page of the system panel. (The trailing underscore only keeps the name
// clear of the language's keyword.) It is given the room the player sits in, or none in the
// lobby: in a room it offers to invite friends, in the lobby to follow one into his room.
class friend_ : public SubPanel {
    Q_OBJECT
public:
    explicit friend_(QWidget* parent = nullptr);

    void Show(const std::shared_ptr<RoomRecord>& room);
    std::shared_ptr<RoomRecord> roominfo() const { return m_roominfo; }

signals:
    // The player follows a friend into the friend's room: the lobby runs its entry rules on it.
    void followRoom(const std::shared_ptr<RoomRecord>& room);

private:
    std::shared_ptr<RoomRecord> m_roominfo;
};
