#pragma once

#include <memory>

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include "FakeWebService.h"
#include "TestCa.h"
#include "app/FirstView.h"

class ManualClock;
class MyLabel;
class QLineEdit;
class SkinButton;
class reg;

// The first view as the registration form sees it: the form only ever hides itself.
class QuietFirstView : public FirstView {
public:
    void LoginSuccess() override {}
    void LoginOut() override {}
    void ReLogin() override {}
    QWidget* loginview() const override { return nullptr; }
    QWidget* homeview() const override { return nullptr; }
    QWidget* regview() const override { return nullptr; }
    QWidget* roomview() const override { return nullptr; }
    QWidget* mianbanview() const override { return nullptr; }
    void showLogin() override {}
    void showLobby() override {}
    void showRegistration() override {}
    void showRoom(const std::shared_ptr<RoomRecord>&) override {}
    void showSystemPanel(const QString&) override {}
    bool leaveRoom() override { return true; }
};

// What a player types into the form.
struct RegFields {
    QString account, nick, password, password1, qq, email, tel;
};
Q_DECLARE_METATYPE(RegFields)

// The registration form open in a phone-sized window over the fake web service, on a manual
// clock (message boxes stay until the test ends), with helpers that act as a player.
class RegistrationFixture : public QObject {
    Q_OBJECT
public:
    static const QByteArray ApiKey;
    // Words at the end of the shared forbidden-word list that the form leaves out of its own.
    static const QString SharedTail;

protected:
    RegistrationFixture();
    ~RegistrationFixture() override;

    // Call from initTestCase, init and cleanup.
    bool startService();
    void openForm(const QString& forbiddenWords = QString());
    void closeForm();
    // Points the client at another web host from the next request on.
    void useWebHost(const QString& host);

    QLineEdit* input(const QString& name) const;
    MyLabel* label(const QString& name) const;
    SkinButton* button(const QString& name) const;
    SkinButton* registerButton() const { return button("btnreg"); }

    // Text as an input method delivers it (how Chinese reaches an input).
    static void commit(QLineEdit* edit, const QString& text);
    void fill(const RegFields& fields);
    // Taps into the input, then onto another one, as a player moves on.
    void leave(QLineEdit* edit);
    // The messages of the boxes open now, oldest first, and their titles.
    QStringList openAlerts() const;
    QStringList alertTitles() const;
    // How many "User.Reg" requests the fake service has seen.
    qsizetype regRequests() const;
    // Taps the register button and waits until it is usable again; gives the request line the
    // fake service saw last.
    QByteArray sendAndWait();

    TestCa m_ca;
    FakeWebService m_web;
    QTemporaryDir m_dir;
    QuietFirstView m_main;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<QWidget> m_window;
    reg* m_form = nullptr;
    // What "/2015/checkreg.aspx" answers.
    QByteArray m_pageReply = "1";
};
