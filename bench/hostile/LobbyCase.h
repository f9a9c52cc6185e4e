#pragma once

#include <QWidget>

#include "ReplyCase.h"

class homephone;

// A room list reply bound by the lobby (`RoomRowReader::lobbyRows` into its list model) and
// shown: one turn of the event loop, then the window is painted.
class LobbyCase : public ReplyCase {
public:
    explicit LobbyCase(Build build);
    void reset() override;

private:
    void settle();

    QWidget m_window;
    homephone* m_lobby;
};
