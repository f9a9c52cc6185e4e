#pragma once

#include <QJsonArray>
#include <QObject>

class FakeRoomServer;
struct FakeRoomFrame;

// A waiting demo room on the local backend: three players already sit at the table, the demo
// account may enter (with the room's password, if any), take a seat, stand up, chat and, in a
// voice room, test the microphone.
class DemoRoom : public QObject {
    Q_OBJECT
public:
    // Listens on 19820 + roomId on 127.0.0.1.
    DemoRoom(int roomId, const QString& password, QObject* parent = nullptr);
    bool start();
    int roomId() const { return m_roomId; }
    FakeRoomServer* server() const { return m_server; }

private:
    void inRoom(const FakeRoomFrame& frame);
    void ready();
    void standUp();
    void chat(const FakeRoomFrame& frame);
    void startTest();
    void endTest();
    void leave();
    QJsonObject viewer() const;
    QJsonArray users() const;

    FakeRoomServer* m_server;
    int m_roomId;
    QString m_password;
    int m_viewerPosition = 0;
    bool m_viewerIn = false;
    bool m_testing = false;
};
