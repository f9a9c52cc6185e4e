/*
 * Builds its widgets once in the constructor; Show() then prepares them for each visit, restores
 * the stored options and starts the version check and the news. OnLogin() sends the two fields,
 * OnLoginBack() sorts the reply, and an accepted user document leads to a second request that
 * decides between goToLobby() and a room. The enabled state of m_btnLogin marks whether a sign-in
 * is under way, so each way out of the sequence has to bring it back, at the latest in the next
 * Show(). Callbacks hold a QPointer, since a reply can come after the screen is destroyed.
 */
#include "login/login.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "app/FirstView.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "login/LoginNews.h"
#include "login/VersionCheck.h"
#include "platform/BusyIndicator.h"
#include "platform/Timer.h"
#include "platform/Browser.h"
#include "platform/ImageView.h"
#include "platform/Loose.h"
#include "platform/SecretStore.h"
#include "platform/SharedObject.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"
#include "room/RoomRowReader.h"
#include "skins/SkinCheckBox.h"

namespace {
// The name under which the credential store keeps the password; reading, writing and removing must
// all use the same one.
const QString passwordKey = QStringLiteral("password");

int W(double v) { return Size::GetWidth(v); }
int H(double v) { return Size::GetHeight(v); }
} // namespace

login::login(FirstView* main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_versionCheck(new VersionCheck(this))
    , m_secrets(new SecretStore(QStringLiteral("quorvel"), this))
{
    setObjectName(QStringLiteral("login"));
    // The screen covers the whole window and its letterbox bands are black, as the window's are:
    // painted opaque, it spares drawing (and so decoding) the background picture beneath it.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // build() comes before LoginNews, which is handed the label made there. The label's event
    // filter uses m_news, so both steps must be over before any mouse event is delivered.
    build();
    m_news = new LoginNews(m_newslabel, this);
}

void login::build()
{
    // Made first, so it lies beneath the panel: sibling widgets stack in the order they are
    // created. It takes no part in a layout; resizeEvent() sizes it.
    m_background = new ImageView(QStringLiteral(":/Images/2015/bg.jpg"), ImageView::Scale::Letterbox, this);
    m_background->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The panel and the ticker below it, centred, from H 400 down.
    m_grouplogin = new QWidget(this);
    m_grouplogin->setObjectName(QStringLiteral("grouplogin"));
    auto* column = new QVBoxLayout(m_grouplogin);
    column->setContentsMargins(0, H(400), 0, 0);
    column->setSpacing(0);

    auto* panel = new QWidget(m_grouplogin);
    panel->setFixedSize(W(494), H(362));
    new ImageView(QStringLiteral(":/images/2015/login/bg.png"), ImageView::Scale::Letterbox, panel);
    // Must run while the picture is the panel's only ImageView. Once the form below adds its own,
    // this search could find another one.
    panel->findChild<ImageView*>()->setGeometry(0, 0, W(494), H(362));

    auto* form = new QWidget(panel);
    // The height is the difference of two scaled values rather than one scaled number, so the form
    // ends exactly at the panel's lower edge whatever the rounding.
    form->setGeometry(0, H(110), W(494), H(362) - H(110));
    auto* rows = new QVBoxLayout(form);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(H(12));
    rows->setAlignment(Qt::AlignTop);

    // The fields start without a parent; inputRow() puts each into its box, and adding the row to
    // the layout gives the whole row to the form.
    m_txtun = new QLineEdit;
    m_txtun->setObjectName(QStringLiteral("txtun"));
    m_txtpwd = new QLineEdit;
    m_txtpwd->setObjectName(QStringLiteral("txtpwd"));
    m_txtpwd->setEchoMode(QLineEdit::Password);
    rows->addWidget(inputRow(QStringLiteral(":/images/2015/login/zhanghao.png"), m_txtun));
    rows->addWidget(inputRow(QStringLiteral(":/images/2015/login/mima.png"), m_txtpwd));

    auto* options = new QHBoxLayout;
    options->setSpacing(W(20));
    options->addStretch();
    m_cbLiuLiang = new SkinCheckBox(QStringLiteral("shengliuliang"), QString(), form);
    m_cbLiuLiang->setObjectName(QStringLiteral("cbLiuLiang"));
    m_cbLiuLiang->setFixedSize(W(123), H(27));
    m_cbMM = new SkinCheckBox(QStringLiteral("jizhumima"), QString(), form);
    m_cbMM->setObjectName(QStringLiteral("cbMM"));
    m_cbMM->setFixedSize(W(123), H(27));
    m_forgotten = new ImageView(QStringLiteral(":/images/2015/login/wangjimima.png"), ImageView::Scale::Letterbox, form);
    m_forgotten->setFixedSize(W(89), H(19));
    m_forgotten->setCursor(Qt::PointingHandCursor);
    connect(m_forgotten, &ImageView::clicked, this, &login::ShowKF);
    options->addWidget(m_cbLiuLiang);
    options->addWidget(m_cbMM);
    options->addWidget(m_forgotten);
    options->addStretch();
    rows->addLayout(options);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(W(20));
    buttons->addStretch();
    m_btnLogin = new ImageView(QStringLiteral(":/images/2015/login/login.png"), ImageView::Scale::Letterbox, form);
    m_btnLogin->setObjectName(QStringLiteral("btnLogin"));
    m_btnLogin->setFixedSize(W(178), H(69));
    m_btnReg = new ImageView(QStringLiteral(":/images/2015/login/reg.png"), ImageView::Scale::Letterbox, form);
    m_btnReg->setFixedSize(W(178), H(69));
    // A disabled widget gets no taps, so a sign-in in flight cannot be sent twice.
    connect(m_btnLogin, &ImageView::clicked, this, &login::OnLogin);
    connect(m_btnReg, &ImageView::clicked, this, &login::button1_clickHandler);
    buttons->addWidget(m_btnLogin);
    buttons->addWidget(m_btnReg);
    buttons->addStretch();
    rows->addLayout(buttons);

    // Made after the form, so it is drawn over it. It is placed by hand because the panel has no
    // layout, and stays hidden until OnLogin() shows it.
    m_buzy = new BusyIndicator(panel);
    m_buzy->setSymbolColor(Qt::white);
    m_buzy->setRotationInterval(50);
    m_buzy->setGeometry(W(540) / 2, H(362) / 2, H(40), H(40));
    m_buzy->hide();

    column->addWidget(panel, 0, Qt::AlignHCenter);
    auto* ticker = new QWidget(m_grouplogin);
    ticker->setFixedHeight(80);
    auto* tickerRow = new QHBoxLayout(ticker);
    tickerRow->setContentsMargins(0, 0, 0, 0);
    m_newslabel = new MyLabel(ticker);
    m_newslabel->setObjectName(QStringLiteral("newslabel"));
    m_newslabel->setColor(0xCCFFFF);
    m_newslabel->setTextAlign(QStringLiteral("center"));
    m_newslabel->setFontSize(H(24));
    // Taps on the ticker are picked up in eventFilter().
    m_newslabel->installEventFilter(this);
    tickerRow->addWidget(m_newslabel);
    column->addWidget(ticker);
    column->addStretch();
}

QWidget* login::inputRow(const QString& labelPicture, QLineEdit* input)
{
    // The row has no parent yet; the caller must add it to a layout that is installed on a widget,
    // which then owns it.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(W(10));
    line->addStretch();
    auto* label = new ImageView(labelPicture, ImageView::Scale::Letterbox, row);
    label->setFixedSize(W(63), H(20));
    line->addWidget(label);
    auto* box = new QWidget(row);
    box->setFixedSize(W(240), H(36));
    new ImageView(QStringLiteral(":/images/2015/login/shurukuang.png"), ImageView::Scale::Stretch, box);
    // The frame picture is made before the input moves in, so it lies behind the text.
    box->findChild<ImageView*>()->setGeometry(0, 0, W(240), H(36));
    input->setParent(box);
    // Multiplying before dividing keeps the integer arithmetic from giving 0. With W(240) = 240
    // and H(10) = 10, 240 * 98 / 100 is 235, less 10 is 225: the text runs from 10 to 235 inside
    // the box.
    input->setGeometry(H(10), 0, W(240) * 98 / 100 - H(10), H(36));
    input->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: white;"
                                        " font-family: myFontFamily; font-size: %1px; }")
                             .arg(H(26)));
    // Enter only closes the keyboard; it never signs in.
    connect(input, &QLineEdit::returnPressed, input, &QLineEdit::clearFocus);
    line->addWidget(box);
    line->addStretch();
    return row;
}

void login::resizeEvent(QResizeEvent*)
{
    // Neither child is in a layout of this widget, so both are stretched over it here. The panel's
    // position then follows from the column layout inside m_grouplogin.
    for (QWidget* child : {static_cast<QWidget*>(m_background), m_grouplogin})
        child->setGeometry(rect());
}

bool login::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_newslabel && event->type() == QEvent::MouseButtonRelease)
        m_news->ShowNews();
    // The release is passed on rather than swallowed, so the label still handles it as usual.
    return QWidget::eventFilter(watched, event);
}

// Prepares the screen for a new sign-in. It can be called again after a game or a sign-out, so it
// must not rely on the state the last visit left behind.
void login::Show()
{
    m_main->LoginOut();
    show();
    // The path into a room leaves the button disabled; without this line the next visit could not
    // sign in.
    m_btnLogin->setEnabled(true);
    SharedObject* settings = GlobalObject::GlobalSO();
    settings->setValue(QStringLiteral("RoomClass"), QJsonValue(QJsonValue::Null));
    m_version = QCoreApplication::applicationVersion();
    m_versionCheck->CheckVersion(m_version);

    // Null and undefined both count as never stored, and the check box then keeps its state. A
    // stored false clears the box and fills in neither account nor password.
    const QJsonValue remember = settings->value(QStringLiteral("JZMM"));
    if (!remember.isNull() && !remember.isUndefined()) {
        m_cbMM->setSelected(Loose::asBool(remember));
        if (m_cbMM->selected()) {
            const QJsonValue account = settings->value(QStringLiteral("Account"));
            if (!account.isUndefined() && !account.isNull())
                m_txtun->setText(Loose::asText(account));
            // The secret comes through a callback, so the field is guarded on its own. If none is
            // stored, the field keeps its text.
            QPointer<QLineEdit> password(m_txtpwd);
            m_secrets->read(passwordKey, [password](std::optional<QString> secret) {
                if (password && secret)
                    password->setText(*secret);
            });
        }
    }
    // Restored on its own, whether or not the password is remembered.
    const QJsonValue saveTraffic = settings->value(QStringLiteral("SLL"));
    if (!saveTraffic.isNull() && !saveTraffic.isUndefined())
        m_cbLiuLiang->setSelected(Loose::asBool(saveTraffic));
    m_news->request();
}

void login::ShowKF()
{
    Browser::open(QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/password/findpassword.aspx"));
}

void login::button1_clickHandler()
{
    m_main->showRegistration();
}

void login::OnLogin()
{
    // Takes the focus out of the input first, as Enter does, so the keyboard is not left open over
    // the busy mark or an alert.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The raw text is tested without trimming, so a single space counts as filled in.
    if (m_txtun->text().isEmpty() || m_txtpwd->text().isEmpty()) {
        Global::alert(QStringLiteral("请输入账号和密码"));
        return;
    }
    // From here the button stays disabled until a refusal, an error or goToLobby() enables it
    // again.
    m_btnLogin->setEnabled(false);
    m_buzy->show();
    QPointer<login> self(this);
    // Account and password travel as one list entry, "un=...&pwd=...". Each value is encoded on
    // its own, before joining, so that the "&" and "=" between them stay separators.
    Global::GetService1(
        QStringLiteral("ClientUser.Login_New"), [self](const QString& reply) { if (self) self->OnLoginBack(reply); },
        [self](const QString& reason) { if (self) self->OnError(reason); },
        {QStringLiteral("un=") + Global::UrlEncode(m_txtun->text()) + QStringLiteral("&pwd=")
         + Global::UrlEncode(m_txtpwd->text())});
}

void login::OnLoginBack(const QString& reply)
{
    // Hidden before the reply is looked at, so no branch below has to do it. The button is
    // different: each refusal enables it itself.
    m_buzy->hide();
    if (reply == QLatin1String("nouser")) {
        m_btnLogin->setEnabled(true);
        Global::alert(QStringLiteral("用户名或密码错误，无法登录！"));
        return;
    }
    // Matched by its beginning, unlike "nouser", so a reply with more text after "limit" is caught
    // too.
    if (reply.startsWith(QLatin1String("limit"))) {
        m_btnLogin->setEnabled(true);
        Global::alert(QStringLiteral("对不起，您的账号暂时处于禁用状态，无法进入游戏"));
        return;
    }
    // The options and the account name are stored once the two refusals are ruled out, even if the
    // reply then proves not to be a user document. The password waits for rememberSignIn() further
    // down.
    SharedObject* settings = GlobalObject::GlobalSO();
    settings->setValue(QStringLiteral("JZMM"), m_cbMM->selected());
    settings->setValue(QStringLiteral("Account"), m_txtun->text());
    settings->setValue(QStringLiteral("SLL"), m_cbLiuLiang->selected());
    // Anything but a user document (an error page, a status word) would sign in with no key.
    const std::optional<XmlDocument> document = GlobalObject::userDocument(reply);
    if (!document) {
        Global::alert(QStringLiteral("登录系统出错啦，请重试"));
        m_btnLogin->setEnabled(true);
        return;
    }
    // The user data goes in before LoginSuccess() and before the room request asks for
    // ukParameter().
    GlobalObject::UpdateUserInfo(*document);
    rememberSignIn();
    m_main->LoginSuccess();
    // The button is still disabled during this second request; goToLobby() enables it.
    QPointer<login> self(this);
    // Should this request fail, the user is signed in all the same: on to the lobby.
    Global::GetService1(
        QStringLiteral("ClientRoom.InMyRoom"), [self](const QString& r) { if (self) self->InMyRoomBack(r); },
        [self](const QString&) { if (self) self->goToLobby(); }, {GlobalObject::ukParameter()});
}

// With the box cleared, a password stored by an earlier sign-in is removed as well.
void login::rememberSignIn()
{
    // The password is kept only in the credential store, only after an accepted sign-in, and
    // only while the user asks for it to be remembered.
    if (m_cbMM->selected())
        m_secrets->write(passwordKey, m_txtpwd->text());
    else
        m_secrets->remove(passwordKey);
}

void login::OnError(const QString&)
{
    // The reason is not shown; every failure of the sign-in request gives the same message, and
    // the form is then ready for another try.
    Global::alert(QStringLiteral("网络异常，请检查网络环境"));
    m_btnLogin->setEnabled(true);
    m_buzy->hide();
}

void login::InMyRoomBack(const QString& reply)
{
    m_news->newstimer()->stop();
    // A reply without any "<" cannot hold an element, so it goes to the lobby without being
    // parsed.
    if (!reply.contains(QLatin1Char('<'))) {
        goToLobby();
        return;
    }
    const std::optional<XmlDocument> doc = XmlDocument::parse(reply);
    // A reply that does not parse gives an empty element, so the one null test below covers both
    // bad XML and a document without "ds".
    const XmlElement row = doc ? doc->firstElementByTagName(QStringLiteral("ds")) : XmlElement();
    if (row.isNull()) {
        goToLobby();
        return;
    }
    const std::shared_ptr<RoomRecord> room = RoomRowReader::read(row);
    hide();
    // Trimming keeps line breaks and blanks around the element's text out of the brackets: " A1 "
    // shows as [A1].
    Global::alert(QStringLiteral("系统检测到您正在[") + row.firstChildElement(QStringLiteral("RoomName")).text().trimmed()
                  + QStringLiteral("]游戏，您将自动进入此房间！"));
    m_main->showRoom(room);
}

void login::goToLobby()
{
    // Also when the unfinished-game request failed on the way: the news stop scrolling as on
    // the reply's path.
    m_news->newstimer()->stop();
    hide();
    m_btnLogin->setEnabled(true);
    m_main->showLobby();
}
