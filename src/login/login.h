#pragma once

#include <QWidget>

class BusyIndicator;
class FirstView;
class LoginNews;
class MyLabel;
class QLineEdit;
class SecretStore;
class SkinCheckBox;
class ImageView;
class VersionCheck;

// The sign-in screen: account and password, the save-traffic and remember-password options,
// the forgotten-password link, sign-in and register, a busy mark and the news ticker. It signs
// the user in and sends them on to the lobby or back into the room of an unfinished game.
class login : public QWidget {
    Q_OBJECT
public:
    login(FirstView* main, QWidget* parent);

    void Show();
    void ShowKF();
    void button1_clickHandler();

    void OnLogin();
    void OnLoginBack(const QString& reply);
    void OnError(const QString& reason);
    void InMyRoomBack(const QString& reply);

    QString version() const { return m_version; }
    QWidget* grouplogin() const { return m_grouplogin; }
    QLineEdit* txtun() const { return m_txtun; }
    QLineEdit* txtpwd() const { return m_txtpwd; }
    SkinCheckBox* cbLiuLiang() const { return m_cbLiuLiang; }
    SkinCheckBox* cbMM() const { return m_cbMM; }
    ImageView* btnLogin() const { return m_btnLogin; }
    ImageView* btnReg() const { return m_btnReg; }
    ImageView* forgottenLink() const { return m_forgotten; }
    BusyIndicator* buzy() const { return m_buzy; }
    MyLabel* newslabel() const { return m_newslabel; }
    LoginNews* news() const { return m_news; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* inputRow(const QString& labelPicture, QLineEdit* input);
    void rememberSignIn();
    void goToLobby();


    FirstView* m_main;
    QString m_version;
    ImageView* m_background = nullptr;
    QWidget* m_grouplogin = nullptr;
    QLineEdit* m_txtun = nullptr;
    QLineEdit* m_txtpwd = nullptr;
    SkinCheckBox* m_cbLiuLiang = nullptr;
    SkinCheckBox* m_cbMM = nullptr;
    ImageView* m_forgotten = nullptr;
    ImageView* m_btnLogin = nullptr;
    ImageView* m_btnReg = nullptr;
    BusyIndicator* m_buzy = nullptr;
    MyLabel* m_newslabel = nullptr;
    LoginNews* m_news = nullptr;
    VersionCheck* m_versionCheck = nullptr;
    SecretStore* m_secrets = nullptr;
};
