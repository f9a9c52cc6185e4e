#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include "FakeHttpServer.h"
#include "FakeWebService.h"
#include "TestCa.h"
#include "app/FirstView.h"

class AlertShow;

// A first view that records what the screens ask of it, with plain widgets for the siblings.
class RecordingFirstView : public FirstView {
public:
    explicit RecordingFirstView(QWidget* window);

    QStringList calls;
    std::shared_ptr<RoomRecord> room;
    QWidget* home;
    QWidget* registration;
    QWidget* roomScreen;
    QWidget* panel;
    QWidget* signIn = nullptr;

    void LoginSuccess() override { calls << "LoginSuccess"; }
    void LoginOut() override { calls << "LoginOut"; }
    void ReLogin() override { calls << "ReLogin"; }
    QWidget* loginview() const override { return signIn; }
    QWidget* homeview() const override { return home; }
    QWidget* regview() const override { return registration; }
    QWidget* roomview() const override { return roomScreen; }
    QWidget* mianbanview() const override { return panel; }
    void showLogin() override { calls << "showLogin"; }
    void showLobby() override { calls << "showLobby"; home->show(); }
    void showRegistration() override { calls << "showRegistration"; registration->show(); }
    void showRoom(const std::shared_ptr<RoomRecord>& r) override;
    void showSystemPanel(const QString& key) override { calls << "showSystemPanel:" + key; }
    bool leaveRoom() override { calls << "leaveRoom"; return true; }
};

// The web service, the download host and a phone-sized window, wired into the configuration.
struct SignInBackends {
    SignInBackends();
    ~SignInBackends();

    // The message boxes open now, as "title|message".
    QStringList openAlerts() const;
    AlertShow* lastAlert() const;

    TestCa ca;
    FakeWebService web;
    FakeHttpServer download;
    QByteArray version = "1.0.0";
    QTemporaryDir data;
    QWidget window;
    QStringList opened; // pages sent to the browser
};
