/*
 * Builds backends, first view and lobby in that order and removes them in reverse, because each is
 * made with pointers into the earlier ones.
 */
#include "LobbyScreenFixture.h"

#include "lobby/homephone.h"

void LobbyScreenFixture::openLobby(bool lobbyShown)
{
    m_env = std::make_unique<LobbyBackends>();
    m_main = std::make_unique<LobbyFirstView>(&m_env->window);
    m_lobby = new homephone(m_main.get(), &m_env->window);
    m_lobby->setGeometry(0, 0, 640, 960);
    if (!lobbyShown)
        m_lobby->hide();
    m_main->home = m_lobby;
    m_env->window.show();
}

void LobbyScreenFixture::closeLobby()
{
    delete m_lobby;
    m_main.reset();
    m_env.reset();
}
