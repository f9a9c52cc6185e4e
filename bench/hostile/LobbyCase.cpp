/*
 * Binds room list replies to a lobby widget and paints the result. The callback given to the base
 * class reads `m_lobby`, set only in the constructor body, so it must not run earlier.
 */
#include "LobbyCase.h"

#include <QApplication>

#include "AppTestKit.h"
#include "lobby/homephone.h"

LobbyCase::LobbyCase(Build build)
    : ReplyCase(std::move(build),
                [this](const QString& reply) {
                    m_lobby->BindRooms(reply);
                    settle();
                })
{
    AppTestKit::usePhoneLook();
    m_window.resize(640, 960);
    m_lobby = new homephone(nullptr, &m_window);
    m_lobby->setGeometry(0, 0, 640, 960);
    m_window.show();
    settle();
}

void LobbyCase::reset()
{
    m_lobby->BindRooms(QStringLiteral("<NewDataSet/>"));
    settle();
}

void LobbyCase::settle()
{
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    // `repaint` paints at once instead of waiting for a later turn.
    m_window.repaint();
}
