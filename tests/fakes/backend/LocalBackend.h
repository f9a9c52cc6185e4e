#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QStringList>

#include "DemoRegistration.h"
#include "DemoShop.h"
#include "FakeHttpServer.h"
#include "FakeRtmpServer.h"
#include "FakeWebService.h"
#include "TestCa.h"

class DemoRoom;

// The local backend: every fake service in one object on loopback, with the demo accounts, so
// the client can be tried on one machine. The web service over HTTPS (with a throw-away CA the
// client must trust), the download host, a room server for each room of the demo lobby, and
// the loudspeaker, chat and guide services with a live voice relay on one RTMP port. The
// sign-in and the room records name the RTMP port it listens on.
class LocalBackend : public QObject {
    Q_OBJECT
public:
    // Where to listen; port 0 takes a free one. The demo rooms take the room numbers from
    // `firstRoom` on, each on port 19820 + its number.
    struct Ports {
        quint16 web = 47443;
        quint16 download = 47080;
        quint16 rtmp = 1935;
        int firstRoom = 1;

        // Ports of its own, for a backend that runs beside others (tests): the services listen
        // on free ports, the demo rooms at room numbers free now (`firstRoom` below 1 when none).
        static Ports anyFree();
    };

    // Makes the CA under `dataDir` (a fresh temporary folder when empty).
    explicit LocalBackend(const QString& dataDir = QString(), QObject* parent = nullptr);
    ~LocalBackend() override;

    // Starts every service. False when the backend cannot serve at all: no CA, or the web
    // service cannot listen. The download host, a demo room or the RTMP port that cannot listen
    // leaves the rest running. problems() says what failed, one sentence each.
    bool start(const Ports& ports);
    const QStringList& problems() const { return m_problems; }

    QString caFile() const { return m_ca.caFile(); }
    QString webHost() const { return m_web.host(); }
    QString downloadHost() const { return m_download.hostAndPort(); }
    FakeRtmpServer& rtmp() { return m_rtmp; }
    FakeWebService& web() { return m_web; }
    // The demo room at `place` of the lobby (1 to DemoLobby::roomCount) once started, or null.
    DemoRoom* room(int place) const;

private:
    TestCa m_ca;
    DemoAccounts m_accounts; // the demo account and those registered while the backend runs
    DemoShop m_shop;
    FakeWebService m_web;
    FakeHttpServer m_download;
    FakeRtmpServer m_rtmp;
    // Last, so that the rooms go first: they know the accounts.
    std::vector<std::unique_ptr<DemoRoom>> m_rooms;
    QStringList m_problems;
};
