#pragma once

#include <QJsonArray>
#include <QObject>

#include "DemoGame.h"

class QTimer;

class DemoAccounts;
class FakeRoomServer;
struct FakeRoomFrame;

// A demo room on the local backend: three players already sit at the table, the demo account
// (and, once the room knows the backend's accounts, every account registered on it) may enter
// (with the room's password, if any), take a seat or a chosen one (and so become the host), stand
// up, chat and answer YES or NO, kick a guest, grab a guest's seat and, in a voice room, test the
// microphone; the host's "开始" fills the table with scripted players and plays a whole game, in
// which the viewer may hand over to auto-play.
class DemoRoom : public QObject {
    Q_OBJECT
public:
    // Listens on 19820 + roomId on 127.0.0.1.
    DemoRoom(int roomId, const QString& password, QObject* parent = nullptr);
    bool start();
    // Why start() failed, naming the room and its port.
    QString startError() const;
    // The first of `count` room numbers in a row whose ports this program now holds (0 when
    // none was found): rooms that a test starts there meet neither the local backend's nor
    // another run's, as no other program can take the ports meanwhile.
    static int freeNumbers(int count);
    // Admits the users signed in on the backend's accounts too, as themselves.
    void setAccounts(const DemoAccounts* accounts) { m_accounts = accounts; }
    int roomId() const { return m_roomId; }
    FakeRoomServer* server() const { return m_server; }
    // Scales the pauses of the scripted game (tests play it faster).
    void setTimeScale(double scale) { m_timeScale = scale; }

private:
    void inRoom(const FakeRoomFrame& frame);
    void ready();
    void standUp();
    void takeSeat(const FakeRoomFrame& frame);
    void kick(const FakeRoomFrame& frame);
    void grabSeat(const FakeRoomFrame& frame);
    void autoPlay(const FakeRoomFrame& frame);
    bool gameRuns() const { return !m_beats.isEmpty() || m_waitingForViewer; }
    bool seatTaken(int position) const;
    void seatGuests();
    void chat(const FakeRoomFrame& frame);
    // Announces a gift to the table; a premium gift only before the game.
    void gift(const FakeRoomFrame& frame, bool premium);
    void startTest();
    void endTest();
    void leave();
    void startGame();
    void nextBeat();
    void endOwnTurn();
    void stopGame();
    QJsonObject viewer() const;
    QJsonArray users() const;

    // The players who sit at the table before a game, besides the viewer.
    struct Guest {
        int userId;
        int position;
        QString nick;
        bool male;
    };
    QList<Guest> m_guests;

    FakeRoomServer* m_server;
    int m_roomId;
    QString m_password;
    const DemoAccounts* m_accounts = nullptr;
    // Who sits in the viewer's place: the player who entered last.
    int m_viewerId = 10001;
    QString m_viewerNick = QStringLiteral("月下独行");
    bool m_viewerMale = true;
    int m_viewerPosition = 0;
    bool m_viewerIn = false;
    bool m_testing = false;
    QTimer* m_beatTimer;
    QList<DemoGame::Beat> m_beats;
    bool m_waitingForViewer = false;
    double m_timeScale = 1.0;
};
