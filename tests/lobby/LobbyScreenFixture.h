#pragma once

#include <memory>

#include "LobbyFixture.h"

class homephone;

// The lobby screen as the first view's home, in the phone-sized window of the demo backends.
// A lobby test derives from it, opens a fresh lobby in init() and closes it in cleanup().
class LobbyScreenFixture {
protected:
    // With `lobbyShown` false the lobby stays hidden when the window shows, until its Show().
    void openLobby(bool lobbyShown);
    void closeLobby();

    std::unique_ptr<LobbyBackends> m_env;
    std::unique_ptr<LobbyFirstView> m_main;
    homephone* m_lobby = nullptr;
};
