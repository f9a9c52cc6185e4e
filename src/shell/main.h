#pragma once

#include <QWidget>

#include "app/FirstView.h"

class Device;
class ImageView;
class MessageTicker;
class homephone;
class login;
class mianban;
class reg;
class roomphone;

namespace views {

// The first and only view: every screen of the client, built at once over the background
// picture and switched by visibility for the whole run. It signs in and out, answers the back
// key, and is the object the loudspeaker channel calls back.
class main : public QWidget, public FirstView {
    Q_OBJECT
public:
    main(Device* device, QWidget* parent = nullptr);

    // Runs once the view is laid out: shows the sign-in screen and arranges the ticker.
    void view1_creationCompleteHandler();
    void view1_backKeyPressedHandler();

    void LoginSuccess() override;
    void LoginOut() override;
    Q_INVOKABLE void ReLogin() override;

    QWidget* loginview() const override;
    QWidget* homeview() const override;
    QWidget* regview() const override;
    QWidget* roomview() const override;
    QWidget* mianbanview() const override;
    login* loginScreen() const { return m_login; }
    homephone* lobbyScreen() const { return m_home; }
    reg* registrationScreen() const { return m_reg; }
    roomphone* roomScreen() const { return m_room; }
    mianban* systemPanel() const { return m_mianban; }
    MessageTicker* ticker() const { return m_ticker; }

    void showLogin() override;
    void showLobby() override;
    void showRegistration() override;
    void showRoom(const std::shared_ptr<RoomRecord>& room) override;
    void showSystemPanel(const QString& key) override;
    bool leaveRoom() override;

signals:
    // The signed-in account signed out: every channel it opened is closed.
    void signedOut();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Device* m_device;
    ImageView* m_background;
    login* m_login;
    homephone* m_home;
    reg* m_reg;
    roomphone* m_room;
    mianban* m_mianban;
    MessageTicker* m_ticker = nullptr;
};

} // namespace views
