/*
 * Lays out the registration form, checks single fields as the focus leaves them, and sends the
 * whole form when the button is pressed. The early checks only show or hide a message beside the
 * field; they do not block Reg(), which runs its own test on all the input. While a registration
 * is under way isreg is set and btnreg disabled, and RegBack() or RegFailed() releases both.
 * Closing only hides the form, so typed text is still there at the next Show(). Replies go through
 * a QPointer in case the form is destroyed first.
 */
#include "login/reg.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "app/FirstView.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "login/RegAvailability.h"
#include "login/RegChecks.h"
#include "login/RegRows.h"
#include "login/RestrictValidator.h"
#include "skins/Skin.h"
#include "skins/SkinButton.h"
#include "skins/SkinRadioButton.h"
#include "skins/TextLabel.h"

// Shown when the registration request gets no answer.
const QString reg::NetworkFailure = QStringLiteral("网络异常，请检查网络环境");

// The word list is prepared once here, and Reg() hands it to the checks on each attempt.
reg::reg(FirstView* main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , filtstr(RegChecks::formWords(Global::filtstr()))
{
    setObjectName(QStringLiteral("reg"));
    // An explicit hide keeps the form closed when its parent is shown; only Show() opens it.
    hide();
    build();
    // The form always covers the whole first view.
    if (parent) {
        setGeometry(parent->rect());
        // The parent's resize events reach eventFilter(), which keeps the form the same size.
        // Without a parent there is nothing to follow.
        parent->installEventFilter(this);
    }
}

void reg::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Size::GetHeight(10), Size::GetHeight(5), Size::GetHeight(10), 0);
    column->setSpacing(6);
    column->addWidget(buildTitleBar());
    column->addWidget(RegRows::rule(this));

    auto* form = new QWidget(this);
    auto* rows = new QVBoxLayout(form);
    rows->setContentsMargins(15, Size::GetHeight(20), 15, 15);
    rows->setSpacing(10);
    // Left alignment lets each row keep its own width instead of being stretched across the form.
    auto addRow = [rows](QWidget* row) { rows->addWidget(row, 0, Qt::AlignLeft); };

    // The input is made as a child of the form, and inputRow() then moves it into its row. The
    // member pointer stays good, as only the parent changes.
    txtAccount = RegRows::input(QStringLiteral("txtAccount"), form);
    txtAccount->setMaxLength(20);
    // setValidator() does not take ownership, so the validator is made a child of the input and
    // goes with it. The pattern describes one character: pasting "ab-c" leaves "abc".
    txtAccount->setValidator(new RestrictValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_]")), txtAccount));
    txtAccount->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    addRow(RegRows::inputRow(QStringLiteral("登录帐号："), txtAccount, form));
    // The message sits directly under its input and is switched by CheckAccountBack().
    lbhaveaccount = RegRows::message(QStringLiteral("lbhaveaccount"), QStringLiteral("*帐号已经注册啦！"), form);
    addRow(lbhaveaccount);
    addRow(RegRows::hintRow(QStringLiteral("6-20位字母数字和下划线"), form));

    addRow(RegRows::inputRow(QStringLiteral("游戏性别："), buildSexChoice(), form));

    txtNickName = RegRows::input(QStringLiteral("txtNickName"), form);
    txtNickName->setMaxLength(20);
    addRow(RegRows::inputRow(QStringLiteral("游戏昵称："), txtNickName, form));
    lbhavenickname = RegRows::message(QStringLiteral("lbhavenickname"), QStringLiteral("*昵称已经注册啦！"), form);
    addRow(lbhavenickname);
    addRow(RegRows::hintRow(QStringLiteral("20个字符以内，不可包含尖括号和大括号等特殊字符"), form));

    txtPassword = RegRows::input(QStringLiteral("txtPassword"), form);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(16);
    addRow(RegRows::inputRow(QStringLiteral("登录密码："), txtPassword, form));
    txtPassword1 = RegRows::input(QStringLiteral("txtPassword1"), form);
    txtPassword1->setEchoMode(QLineEdit::Password);
    txtPassword1->setMaxLength(16);
    addRow(RegRows::inputRow(QStringLiteral("确认密码："), txtPassword1, form));
    addRow(RegRows::hintRow(QStringLiteral("6-16位，建议由数字、大小写字母以及特殊字符组成"), form));
    lberrorpwd = RegRows::message(QStringLiteral("lberrorpwd"), QStringLiteral("*两次密码不一致"), form);
    addRow(lberrorpwd);

    txtQQ = RegRows::input(QStringLiteral("txtQQ"), form);
    addRow(RegRows::inputRow(QStringLiteral("常用 QQ："), txtQQ, form));
    addRow(RegRows::hintRow(QStringLiteral("注册后不可修改，凭此QQ联系客服可找回账号和密码 "), form));
    txtEmail = RegRows::input(QStringLiteral("txtEmail"), form);
    addRow(RegRows::inputRow(QStringLiteral("注册邮箱："), txtEmail, form));
    addRow(RegRows::hintRow(QStringLiteral("注册后不可修改，凭此邮件联系客服可找回账号和密码"), form));
    txtTel = RegRows::input(QStringLiteral("txtTel"), form);
    addRow(RegRows::inputRow(QStringLiteral("联系电话："), txtTel, form));
    addRow(RegRows::hintRow(QStringLiteral("注册后不可修改，凭此手机联系客服可找回账号和密码"), form));

    btnreg = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("立即注册"), form);
    btnreg->setObjectName(QStringLiteral("btnreg"));
    btnreg->setFixedSize(Size::GetHeight(110), Size::GetHeight(59));
    connect(btnreg, &QAbstractButton::clicked, this, &reg::Reg);
    addRow(btnreg);
    // The spare height goes below the button, so the rows stay together at the top.
    rows->addStretch(1);
    column->addWidget(form, 1);

    // Leaving one of these fields starts its check in eventFilter(). The passwords are compared on
    // leaving the second one.
    for (QLineEdit* watched : {txtAccount, txtNickName, txtPassword1})
        watched->installEventFilter(this);
}

QWidget* reg::buildTitleBar()
{
    auto* bar = new QWidget(this);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    lbsystem = new MyLabel(bar);
    lbsystem->setObjectName(QStringLiteral("lbsystem"));
    lbsystem->setColor(0xFFFFCC);
    lbsystem->setFontSize(Size::GetWidth(26));
    lbsystem->setTextAlign(QStringLiteral("left"));
    lbsystem->setText(QStringLiteral("注册帐号"));
    layout->addWidget(lbsystem, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    auto* close = new SkinButton(QStringLiteral("MainButton1"), QStringLiteral("X"), bar);
    close->setObjectName(QStringLiteral("btnsystemclose"));
    close->setFixedSize(Size::GetHeight(50), Size::GetHeight(50));
    connect(close, &QAbstractButton::clicked, this, &reg::btnsystemclose_clickHandler);
    layout->addWidget(close, 0, Qt::AlignVCenter);
    return bar;
}

QWidget* reg::buildSexChoice()
{
    auto* choice = new QWidget(this);
    auto* layout = new QHBoxLayout(choice);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Size::GetHeight(20));
    // A button group is exclusive by default, so choosing one button clears the other. It only
    // links the two; the layout places them.
    sexgroup = new QButtonGroup(this);
    sexgroup->setObjectName(QStringLiteral("sexgroup"));
    m_boy = new SkinRadioButton(QStringLiteral("radiobutton"), QStringLiteral("男生"), choice);
    m_girl = new SkinRadioButton(QStringLiteral("radiobutton"), QStringLiteral("女生"), choice);
    for (SkinRadioButton* button : {m_boy, m_girl}) {
        // Skin and label can each be absent; the button then keeps its own text colour.
        if (button->skin() && button->skin()->labelDisplay())
            button->skin()->labelDisplay()->setColor(0xFFFFFF);
        sexgroup->addButton(button);
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
    m_boy->setObjectName(QStringLiteral("boy"));
    m_girl->setObjectName(QStringLiteral("girl"));
    // One choice is set from the start, so the form can be sent without touching this row.
    m_boy->setSelected(true);
    layout->addStretch(1);
    return choice;
}

void reg::Show()
{
    // Clears the mark of an earlier attempt. The fields and the messages beside them are left as
    // they were.
    isreg = false;
    show();
}

void reg::btnsystemclose_clickHandler()
{
    hide();
}

// Asks whether the typed name is taken. An empty field sends nothing and leaves the message as it
// was.
void reg::CheckAccount()
{
    const QString name = txtAccount->text();
    if (name.isEmpty())
        return;
    QPointer<reg> self(this);
    RegAvailability::check(RegAvailability::Account, name, this, [self](const QString& reply) {
        if (self)
            self->CheckAccountBack(reply);
    });
}

void reg::CheckAccountBack(const QString& reply)
{
    // Only the exact reply "0" shows the message; any other reply, an empty one included, hides
    // it.
    lbhaveaccount->setVisible(reply == QLatin1String("0"));
}

// Works as CheckAccount() does, for the nickname and its own message.
void reg::CheckNick()
{
    const QString name = txtNickName->text();
    if (name.isEmpty())
        return;
    QPointer<reg> self(this);
    RegAvailability::check(RegAvailability::Nick, name, this, [self](const QString& reply) {
        if (self)
            self->CheckNickBack(reply);
    });
}

void reg::CheckNickBack(const QString& reply)
{
    lbhavenickname->setVisible(reply == QLatin1String("0"));
}

void reg::CheckPWD()
{
    // Compares the texts as typed, so case and blanks count. Two empty fields are equal and hide
    // the message.
    lberrorpwd->setVisible(txtPassword->text() != txtPassword1->text());
}

void reg::Reg()
{
    // A second guard beside the disabled button: a call that comes in by another way is dropped as
    // well.
    if (isreg)
        return;
    isreg = true;
    btnreg->setEnabled(false);

    // The values are assigned by position, so their order must match the fields of RegInput.
    const RegInput input{txtAccount->text(), txtNickName->text(), txtPassword->text(), txtPassword1->text(),
                         txtQQ->text(),      txtEmail->text(),    txtTel->text()};
    // An empty text means the input passed. Otherwise the text is the message for the user, and
    // both locks are released because no request was sent.
    const QString refusal = RegChecks::refusal(input, filtstr);
    if (!refusal.isEmpty()) {
        Global::alert(refusal);
        btnreg->setEnabled(true);
        isreg = false;
        return;
    }
    QPointer<reg> self(this);
    Global::GetService1(
        QStringLiteral("User.Reg"),
        [self](const QString& reply) {
            if (self)
                self->RegBack(reply);
        },
        [self](const QString&) {
            if (self)
                self->RegFailed();
        },
        registrationParameters());
}

// Reads the fields anew and gives one "name=value" entry for each parameter. Account and nickname
// go through RegChecks::trim, while the password is sent as typed, so blanks in it count.
QStringList reg::registrationParameters() const
{
    // Joins only; a value that needs encoding must be encoded before it is passed in. A girl, for
    // example, gives "sex=false", and any other state of the group gives "sex=true".
    auto pair = [](const char* name, const QString& value) { return QLatin1String(name) + QLatin1Char('=') + value; };
    return {
        pair("un", Global::UrlEncode(RegChecks::trim(txtAccount->text()))),
        pair("nn", Global::UrlEncode(RegChecks::trim(txtNickName->text()))),
        pair("qq", Global::UrlEncode(txtQQ->text())),
        pair("tel", Global::UrlEncode(txtTel->text())),
        pair("pwd", Global::UrlEncode(txtPassword->text())),
        pair("email", Global::UrlEncode(txtEmail->text())),
        pair("sex", sexgroup->checkedButton() == m_girl ? QStringLiteral("false") : QStringLiteral("true")),
        pair("body", body),
        pair("head", head),
        pair("hair", hair),
        pair("eye", eye),
        pair("eyebrow", eyebrow),
        pair("ear", ear),
        pair("nose", nose),
        pair("mouth", mouth),
        pair("tjid", tjid),
        pair("tjm", GlobalObject::TuiJianMa()),
    };
}

void reg::RegBack(const QString& reply)
{
    // Released before the reply is looked at, so a further attempt is possible whatever it says.
    isreg = false;
    if (reply == QLatin1String("1")) {
        Global::alert(QStringLiteral("恭喜，注册成功！"));
        hide();
    } else if (reply == QLatin1String("2")) {
        Global::alert(QStringLiteral("对不起，此用户名已经被注册了！"));
    } else if (reply == QLatin1String("3")) {
        Global::alert(QStringLiteral("对不起，昵称已经被占用"));
    } else {
        // Any reply other than the three codes is taken as a message and shown word for word.
        Global::alert(reply);
    }
    // Also after success: the form is hidden, not destroyed, and needs a working button when it is
    // shown again.
    btnreg->setEnabled(true);
}

void reg::RegFailed()
{
    // No answer at all: without this the button would stay dead for the rest of the run.
    isreg = false;
    btnreg->setEnabled(true);
    Global::alert(NetworkFailure);
}

void reg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Alpha 230 of 255 is about 90 %, so the view beneath shows through faintly.
    p.fillRect(rect(), QColor(0, 0, 0, 230));
    const int weight = Size::GetWidth(3);
    // A pen of width 0 would still draw a line one pixel wide in Qt, so the frame is skipped when
    // the scaled width comes to 0.
    if (weight > 0) {
        p.setPen(QPen(QColor(255, 255, 255, 128), weight));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path. With a weight of 3 the rectangle moves in by 1.5 on each
        // side, so the whole frame falls inside the widget instead of being half cut off.
        const double half = weight / 2.0;
        p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
}

bool reg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtAccount)
            CheckAccount();
        else if (watched == txtNickName)
            CheckNick();
        else if (watched == txtPassword1)
            CheckPWD();
    } else if (event->type() == QEvent::Resize && watched == parentWidget()) {
        setGeometry(parentWidget()->rect());
    }
    // The events are only observed: they go on to the field or the parent, which need them for
    // their own focus and layout work.
    return QWidget::eventFilter(watched, event);
}
