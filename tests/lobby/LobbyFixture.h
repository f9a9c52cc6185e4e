#pragma once

#include <memory>
#include "TestFailure.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include "DemoLobby.h"
#include "FakeWebService.h"
#include "TestCa.h"
#include "app/FirstView.h"

class AlertShow;
class mianban;

// A first view that records what the lobby and the panel ask of it.
class LobbyFirstView : public FirstView {
public:
    explicit LobbyFirstView(QWidget* window);

    // Makes the system panel this view opens, over the whole of `window` and closed.
    mianban* addSystemPanel(QWidget& window);

    QStringList calls;
    std::shared_ptr<RoomRecord> room;
    QWidget* home = nullptr;
    QWidget* roomScreen;
    QWidget* panel = nullptr;

    void LoginSuccess() override { calls << "LoginSuccess"; }
    void LoginOut() override { calls << "LoginOut"; }
    void ReLogin() override { calls << "ReLogin"; }
    QWidget* loginview() const override { return nullptr; }
    QWidget* homeview() const override { return home; }
    QWidget* regview() const override { return nullptr; }
    QWidget* roomview() const override { return roomScreen; }
    QWidget* mianbanview() const override { return panel; }
    void showLogin() override { calls << "showLogin"; }
    void showLobby() override { calls << "showLobby"; }
    void showRegistration() override { calls << "showRegistration"; }
    void showRoom(const std::shared_ptr<RoomRecord>& r) override;
    void showSystemPanel(const QString& key) override { calls << "showSystemPanel:" + key; }
    bool leaveRoom() override { calls << "leaveRoom"; return true; }
};

// The web service with the demo lobby, a signed-in demo player and a phone-sized window. The
// demo lobby's rooms have numbers whose ports were free (a test starts the demo rooms it
// needs there, clear of a local backend that runs meanwhile), and their voice goes where
// nothing answers.
struct LobbyBackends {
    LobbyBackends();
    ~LobbyBackends();

    // The message boxes open now, as "title|message".
    QStringList openAlerts() const;
    AlertShow* lastAlert() const;
    // Requests to the web service for `method` so far.
    QList<QByteArray> requests(const QByteArray& method) const;
    // Requests for `method` sent before an order marker (FakeHttpServer::requestsBeforeMarker):
    // by then the client has read every reply served so far and sent what they made it ask.
    QList<QByteArray> requestsBeforeMarker(const QByteArray& method,
                                           CallerLine caller = CallerLine::here());
    // Taps a widget in its middle, as a finger would.
    static void tap(QWidget* widget);

    // One throw-away CA for the whole test program: making one takes a while.
    static TestCa& sharedCa();
    TestCa& ca;
    const DemoLobby lobby;
    FakeWebService web;
    QTemporaryDir data;
    QWidget window;
    QStringList opened; // pages sent to the browser
};
