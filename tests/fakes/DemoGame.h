#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One whole scripted game of twelve players in a room of version "4", as the room server sends
// it to the player on `viewerSeat` (a villager): the start, two nights with their dawns (the
// second draws the new-moon card "ziwo"), last words, speeches, the werewolves' surrender and
// the end. The fake room server's tests and the local backend's demo room both play it.
class DemoGame {
public:
    struct Beat {
        QString command;
        QJsonValue data;
        // Time the server lets pass after sending it, in ms.
        int pauseMs = 0;
        // The viewer's own turn: the server waits for the viewer's "过麦" (or the pause).
        bool ownTurn = false;
    };

    DemoGame(int viewerId, int viewerSeat, const QString& viewerNick);

    QList<Beat> beats() const;
    // The seat records after `deadSeats` died.
    QJsonArray players(const QList<int>& deadSeats = {}) const;
    static QJsonObject seat(int userId, int position, const QString& nick, bool male, int identity, bool alive);

    static constexpr int Players = 12;

private:
    int identityOf(int position) const;
    int userIdOf(int position) const;
    QString nickOf(int position) const;

    int m_viewerId;
    int m_viewerSeat;
    QString m_viewerNick;
};
