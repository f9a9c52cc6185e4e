#pragma once

#include <QStringList>
#include <QWidget>

class FirstView;
class MyLabel;
class QButtonGroup;
class QLineEdit;
class SkinButton;
class SkinRadioButton;

// The registration form: a visitor creates an account here. Built once by the first view,
// hidden, and laid over the sign-in screen (which stays visible beneath) while it is open.
// It checks account and nickname with the web site as the player leaves those inputs, checks
// the inputs again when "立即注册" is tapped, and sends one "User.Reg" per tap. It stores
// nothing: what was typed stays in the inputs across closing and opening.
//
// The children carry their names as object names ("txtAccount", "txtNickName", "txtPassword",
// "txtPassword1", "txtQQ", "txtEmail", "txtTel", "sexgroup", "lbsystem", "lbhaveaccount",
// "lbhavenickname", "lberrorpwd", "btnreg", "btnsystemclose").
class reg : public QWidget {
    Q_OBJECT
public:
    reg(FirstView* main, QWidget* parent = nullptr);

    // Opens the form as it was left; a register tap may start again.
    void Show();
    // The close button: hides the form; a request in flight still gets its answer.
    void btnsystemclose_clickHandler();

    // Availability of the account and the nickname, as their inputs lose focus.
    void CheckAccount();
    void CheckNick();
    // Agreement of the two passwords, as the confirmation loses focus.
    void CheckPWD();
    // The register button.
    void Reg();

    // The text the player is told when the registration request never got an answer.
    static const QString NetworkFailure;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildTitleBar();
    QWidget* buildSexChoice();
    void CheckAccountBack(const QString& reply);
    void CheckNickBack(const QString& reply);
    void RegBack(const QString& reply);
    void RegFailed();
    QStringList registrationParameters() const;

    FirstView* m_main;

    QLineEdit* txtAccount = nullptr;
    QLineEdit* txtNickName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtPassword1 = nullptr;
    QLineEdit* txtQQ = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtTel = nullptr;
    QButtonGroup* sexgroup = nullptr;
    SkinRadioButton* m_boy = nullptr;
    SkinRadioButton* m_girl = nullptr;
    MyLabel* lbsystem = nullptr;
    MyLabel* lbhaveaccount = nullptr;
    MyLabel* lbhavenickname = nullptr;
    MyLabel* lberrorpwd = nullptr;
    SkinButton* btnreg = nullptr;

    // One registration at a time: set from the tap until a check refuses or the answer is in.
    bool isreg = false;
    // The look of a new player's figure and the referrer, sent as they stand.
    QString body = QStringLiteral("1");
    QString head = QStringLiteral("1");
    QString hair = QStringLiteral("1");
    QString eye = QStringLiteral("1");
    QString eyebrow = QStringLiteral("1");
    QString ear = QStringLiteral("1");
    QString nose = QStringLiteral("1");
    QString mouth = QStringLiteral("1");
    QString tjid = QStringLiteral("0");
    QStringList filtstr;
};
