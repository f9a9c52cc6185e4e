#pragma once

#include <QJsonArray>
#include <QObject>

#include "DemoGame.h"

class QTimer;

class FakeRoomServer;
struct FakeRoomFrame;

// A demo room on the local backend: three players already sit at the table, the demo account
// may enter (with the room's password, if any), take a seat (and so become the host), stand up
// and chat; the host's "开始" fills the table with scripted players and plays a whole game.
class DemoRoom : public QObject {
    Q_OBJECT
public:
    // Listens on 19820 + roomId on 127.0.0.1.
    DemoRoom(int roomId, const QString& password, QObject* parent = nullptr);
    bool start();
    int roomId() const { return m_roomId; }
    FakeRoomServer* server() const { return m_server; }
    // Scales the pauses of the scripted game (tests play it faster).
    void setTimeScale(double scale) { m_timeScale = scale; }

private:
    void inRoom(const FakeRoomFrame& frame);
    void ready();
    void standUp();
    void chat(const FakeRoomFrame& frame);
    void startGame();
    void nextBeat();
    void endOwnTurn();
    void stopGame();
    QJsonObject viewer() const;
    QJsonArray users() const;

    FakeRoomServer* m_server;
    int m_roomId;
    QString m_password;
    int m_viewerPosition = 0;
    bool m_viewerIn = false;
    QTimer* m_beatTimer;
    QList<DemoGame::Beat> m_beats;
    bool m_waitingForViewer = false;
    double m_timeScale = 1.0;
};
