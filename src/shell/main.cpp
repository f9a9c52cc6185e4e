#include "shell/main.h"

#include "app/Alert.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "app/UserSettings.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/MessageTicker.h"
#include "channels/chat.h"
#include "channels/zhidao.h"
#include "lobby/homephone.h"
#include "lobby/mianban.h"
#include "login/login.h"
#include "login/reg.h"
#include "platform/Device.h"
#include "platform/ImageView.h"
#include "platform/SharedObject.h"
#include "room/RoomPanelHandlers.h"
#include "room/roomphone.h"

namespace views {

main::main(Device* device, QWidget* parent)
    : QWidget(parent)
    , m_device(device)
    , m_background(new ImageView(QStringLiteral(":/Images/2015/roombg.jpg"), ImageView::Scale::Letterbox, this))
    , m_login(new login(this, this))
    , m_home(new homephone(this, this))
    , m_reg(new reg(this, this))
    , m_room(new roomphone(this))
    , m_mianban(new mianban(this, this))
{
    setObjectName(QStringLiteral("main"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Back to front, in this order, for the whole run: a screen shown over another (the form over
    // the sign-in screen, the panel over the lobby or a room) covers it because it lies above it,
    // so no Show lifts its screen, and the ticker's lines, added later, float over them all.
    for (QWidget* screen : {loginview(), homeview(), regview(), roomview(), mianbanview()}) {
        screen->hide();
        screen->raise();
    }
    connect(m_device, &Device::backKey, this, &main::view1_backKeyPressedHandler);
    connect(m_room, &roomphone::hallRequested, this, &main::showLobby);
    connect(m_room, &roomphone::loginRequested, this, &main::showLogin);
    // "系统功能" in a room opens the system panel over the table, on the page it showed last.
    connect(&m_room->panels(), &RoomPanelHandlers::systemPanelRequested, this, [this] {
        m_mianban->Show(QString());
    });
    connect(m_mianban, &mianban::exitRequested, m_device, &Device::exit);
    // The chat and guide connections belong to the account that opened them.
    connect(this, &main::signedOut, m_mianban->comchat(), &chat::SignedOut);
    connect(this, &main::signedOut, m_mianban->comzhidao(), &zhidao::SignedOut);
}

QWidget* main::loginview() const { return m_login; }
QWidget* main::homeview() const { return m_home; }
QWidget* main::regview() const { return m_reg; }
QWidget* main::roomview() const { return m_room; }
QWidget* main::mianbanview() const { return m_mianban; }

void main::resizeEvent(QResizeEvent*)
{
    m_background->setGeometry(rect());
    for (QWidget* screen : {loginview(), homeview(), regview(), roomview(), mianbanview()})
        screen->setGeometry(rect());
}

void main::view1_creationCompleteHandler()
{
    m_login->Show();
    if (DaLaBaServerClass* loudspeaker = GlobalObject::dlbserver())
        loudspeaker->client = this;
    // A fresh installation refuses the loudspeaker ticker until the user turns it on; the choice
    // is read once, at start.
    m_ticker = new MessageTicker(this, !UserSettings::JINLABA());
    m_ticker->arrange();
}

void main::LoginSuccess()
{
    if (DaLaBaServerClass* loudspeaker = GlobalObject::dlbserver())
        loudspeaker->ConnectAfterSignIn();
    if (GlobalObject::LoginUser()->ZDY() == 1)
        m_mianban->comzhidao()->ConnectServer();
}

void main::LoginOut()
{
    if (DaLaBaServerClass* loudspeaker = GlobalObject::dlbserver())
        loudspeaker->SignOut();
    emit signedOut();
    GlobalObject::setCurrentRoom(nullptr);
}

void main::ReLogin()
{
    m_mianban->hide();
    LoginOut();
    if (m_room->isVisible()) {
        m_room->Dispose();
        m_room->hide();
    } else if (m_home->isVisible()) {
        m_home->hide();
    }
    m_login->Show();
}

void main::view1_backKeyPressedHandler()
{
    if (m_login->isVisible()) {
        Device* device = m_device;
        Alert::show(QStringLiteral("确定要退出游戏吗？"), QStringLiteral("退出游戏"), Alert::alertYesOrNo, nullptr,
                    [device](const AlertEvent& event) {
                        if (event.type == Alert::YES)
                            device->exit(0);
                    },
                    true);
    } else if (m_home->isVisible()) {
        ReLogin();
    } else if (m_room->isVisible()) {
        m_room->ToHall();
    }
}

void main::showLogin() { m_login->Show(); }
void main::showLobby() { m_home->Show(); }
void main::showRegistration() { m_reg->Show(); }
void main::showRoom(const std::shared_ptr<RoomRecord>& room) { m_room->Show(room); }
void main::showSystemPanel(const QString& key) { m_mianban->Show(key); }
bool main::leaveRoom() { return m_room->ToHall(); }

} // namespace views
