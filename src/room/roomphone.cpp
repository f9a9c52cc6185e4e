/*
 * Owns the room screen: it builds the controls, timers and handlers, holds the room connection and
 * carries messages both ways. Show() takes a room and connects, fooConnected() asks to enter it,
 * and onMessage() gives each arrival to the dispatcher, whose handlers work on the shared room
 * state. Outgoing commands pass through sendCommand(), SendData() and fooCommand(), which enters
 * the room again when the link is gone. Dispose() takes the room down and leaves the socket and
 * the room record null, and later callbacks test for that.
 */
#include "room/roomphone.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>

#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Clock.h"
#include "platform/Loose.h"
#include "platform/Timer.h"
#include "room/RoomArrivalHandlers.h"
#include "room/RoomChatHandlers.h"
#include "room/RoomCodes.h"
#include "room/RoomEntryHandlers.h"
#include "room/RoomGamePhases.h"
#include "room/RoomLayout.h"
#include "room/RoomLeaveHandlers.h"
#include "room/RoomLog.h"
#include "room/RoomMicTest.h"
#include "room/RoomNoticeHandlers.h"
#include "room/RoomPanelHandlers.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatActions.h"
#include "room/RoomSeatHandlers.h"
#include "room/RoomSeatRefresh.h"
#include "room/RoomTableCommands.h"
#include "room/RoomTurnHandlers.h"
#include "room/RoomVoice.h"

Q_LOGGING_CATEGORY(lcRoom, "quorvel.room")

namespace {
const QString lostLine = QStringLiteral("检测到无法正常连接到服务器，请点“刷新”按钮重连！");
constexpr int portBase = 19820;
} // namespace

// The handlers get a reference to a room that is still being built, and some use its dispatcher,
// operations and controls at once. Members are initialized in the order the class declares them,
// whatever the order here, so those parts and the three logs must be declared before what uses
// them.
roomphone::roomphone(QWidget* parent)
    : QWidget(parent)
    , MoonTimer(new Timer(RoomCodes::TIME_MOON * 1000, 1, this))
    , actiontimer(new Timer(1000, 0, this))
    , CenterTextTimer(new Timer(1000, 0, this))
    , jichengtimer(new Timer(40000, 1, this))
    , qiangbitimer(new Timer(40000, 1, this))
    , m_publicLog(new RoomLog(this))
    , m_teamLog(new RoomLog(this))
    , m_loversLog(new RoomLog(this))
    , m_controls(this, m_publicLog, m_teamLog, m_loversLog)
    , m_prompts(RoomPrompts::standard())
    , m_entry(std::make_unique<RoomEntryHandlers>(*this))
    , m_leave(std::make_unique<RoomLeaveHandlers>(*this))
    , m_notices(std::make_unique<RoomNoticeHandlers>(*this))
    , m_seats(std::make_unique<RoomSeatHandlers>(*this))
    , m_arrivals(std::make_unique<RoomArrivalHandlers>(*this))
    , m_chat(new RoomChatHandlers(*this))
    , m_turn(new RoomTurnHandlers(*this))
    , m_panels(new RoomPanelHandlers(*this))
    , m_seatRefresh(new RoomSeatRefresh(*this))
    , m_layout(new RoomLayout(this, m_controls))
    , m_voice(new RoomVoice(*this))
    , m_micTest(new RoomMicTest(*this))
    , m_phases(new RoomGamePhases(*this))
{
    setObjectName(QStringLiteral("roomphone"));
    setAutoFillBackground(true);
    QPalette table = palette();
    table.setColor(QPalette::Window, QColor(0x12, 0x2a, 0x44));
    setPalette(table);

    // The status of last words is the dispatcher's to set, before the handler runs.
    m_dispatcher.setCommandHandler(QStringLiteral("ACTIONYIYAN"), [this](const QJsonValue& data) {
        if (m_state.RoomInfo)
            m_state.RoomInfo->setStatus(RoomCodes::STATE_ACTION_YIYAN);
        RoomOperations::call(m_operations.StartYiYan, data);
    });
    m_dispatcher.setCommandHandler(QStringLiteral("VOTEYIYAN"), [this](const QJsonValue& data) {
        if (m_state.RoomInfo)
            m_state.RoomInfo->setStatus(RoomCodes::STATE_VOTE_YIYAN);
        RoomOperations::call(m_operations.StartYiYan, data);
    });
    connect(m_controls.btnHall, &QAbstractButton::clicked, this, &roomphone::BackToHall);
    connect(m_controls.btnReresh, &QAbstractButton::clicked, this, &roomphone::DoRefreshRoom);
    connect(m_controls.btnReady, &QAbstractButton::clicked, this, &roomphone::btnReady_Click);
    connect(m_controls.btnQiLi, &QAbstractButton::clicked, this, [this] { m_arrivals->btnQiLi_Click(); });
    wireGameButtons();
    // After the seats, whose buttons it answers.
    m_seatActions = new RoomSeatActions(*this);
    m_tableCommands = new RoomTableCommands(*this);
}

void roomphone::wireGameButtons()
{
    // The pointer to the member is kept, not the function in it, so an operation assigned after
    // this wiring is still found at the click.
    const auto wire = [this](QAbstractButton* button, std::function<void()> RoomOperations::*handler) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { RoomOperations::call(m_operations.*handler); });
    };
    wire(m_controls.btnYes, &RoomOperations::btnYes_clickHandler);
    wire(m_controls.btnNo, &RoomOperations::btnNo_clickHandler);
    wire(m_controls.btnStart, &RoomOperations::btnStart_clickHandler);
    wire(m_controls.btnMoon, &RoomOperations::ShowMoon);
    wire(m_controls.btnOutMaster, &RoomOperations::btnOutMaster_clickHandler);
    wire(m_controls.btnTuoGuan, &RoomOperations::btnTuoGuan_clickHandler);
    // Both buttons lead to the same operation.
    wire(m_controls.btnXiaoTuo, &RoomOperations::btnTuoGuan_clickHandler);
    wire(m_controls.btnTouXiang, &RoomOperations::btnTouXiang_clickHandler);
    wire(m_controls._roomphone_Button21, &RoomOperations::SetMic);
}

roomphone::~roomphone() = default;

void roomphone::Show(const std::shared_ptr<RoomRecord>& room)
{
    if (!room)
        return;
    // The record must be set before fooConnect(), which takes the host, the port and the password
    // from it.
    m_state.RoomInfo = room;
    GlobalObject::setCurrentRoom(room);
    show();
    ShowTiShi(QStringLiteral("公共、团队频道双击查看记录"));
    RoomOperations::call(m_operations.SetZiTi);
    m_controls.txtRoomName->setText(room->RoomName());
    // A card left over from an earlier game would otherwise change roles in RefreshRoomUsers() and
    // bar voters in the next vote.
    room->setLastMoon(QString());
    // Showing a room while another is still connected must not leave the old connection delivering
    // messages to this screen.
    dropSocket();
    m_socket = new RoomConnection(this);
    connect(m_socket, &RoomConnection::closed, this, &roomphone::fooClosed);
    connect(m_socket, &RoomConnection::connectedToServer, this, &roomphone::fooConnected);
    connect(m_socket, &RoomConnection::messageReceived, this, &roomphone::onMessage);
    fooConnect();
}

void roomphone::fooConnect()
{
    // Nothing reconnects a room that was left.
    if (!m_socket || !m_state.RoomInfo)
        return;
    AddMessage(QStringLiteral("正在进入房间，请稍候……"));
    const QString host = m_state.RoomInfo->ServerIP();
    // The port follows from the room's ID: 15 gives 19835. The largest usable ID is 45715, which
    // gives 65535; beyond that the narrowing to 16 bits below would reach a wrong port, so such a
    // room is refused.
    const int port = Loose::asInt(m_state.RoomInfo->value(QStringLiteral("ID"))) + portBase;
    // The ID is kept as text because it is compared with the text that RoomState::userId() gives
    // for each record.
    m_state.UserID = QString::number(GlobalObject::LoginUser()->ID());
    // The socket-policy request of the phone runtime has no counterpart here.
    if (port <= 0 || port > 65535) {
        qCWarning(lcRoom) << "room number gives no valid port";
        m_socket->close();
        AddMessage(lostLine);
        return;
    }
    m_socket->open(host, static_cast<quint16>(port));
}

void roomphone::fooConnected()
{
    AddMessage(QStringLiteral("成功连接到房间所在的服务器，正在获取房间信息……"));
    QJsonObject message;
    message.insert(QStringLiteral("command"), QStringLiteral("INROOM"));
    // The server gets the user key and the room password with a bar between them; without a
    // password the part after the bar is empty.
    message.insert(QStringLiteral("data"), GlobalObject::UserKey() + QLatin1Char('|') +
                                               (m_state.RoomInfo ? m_state.RoomInfo->Password() : QString()));
    // The message carries the counter's present value and the counter then moves on, as in
    // SendData(), so both ways of sending share one sequence.
    message.insert(QStringLiteral("index"), m_state.index());
    m_state.setIndex(m_state.index() + 1);
    fooCommand(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void roomphone::fooClosed(RoomConnection::CloseReason reason)
{
    qCInfo(lcRoom) << "room connection ended:" << reason;
    // The player is only told: nothing reconnects from here. The refresh button or the next
    // command that finds no link does it.
    AddMessage(lostLine);
}

void roomphone::SendData(const QJsonObject& message)
{
    m_state.lastlivetime = Clock::now();
    // This only moves the counter on. The message must already hold its `index`, as sendCommand()
    // sees to: at 7 the message carries 7 and the counter is left at 8.
    m_state.setIndex(m_state.index() + 1);
    fooCommand(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void roomphone::sendCommand(const QString& command, const QJsonValue& data)
{
    QJsonObject message;
    message.insert(QStringLiteral("command"), command);
    message.insert(QStringLiteral("data"), data);
    message.insert(QStringLiteral("index"), m_state.index());
    SendData(message);
}

void roomphone::fooCommand(const QString& text)
{
    m_state.lastlivetime = Clock::now();
    // After the room was torn down nothing is sent and nothing reconnects.
    if (!m_socket)
        return;
    switch (m_socket->send(text)) {
    case RoomConnection::SendResult::Sent:
        return;
    case RoomConnection::SendResult::TooLarge:
        // Five digits cannot frame it; the link itself is sound, so only this message is lost.
        AddMessage(QStringLiteral("消息过长，无法发送！"));
        return;
    case RoomConnection::SendResult::NotConnected:
    case RoomConnection::SendResult::WriteFailed:
        // A failed write enters the room again from scratch; the message is lost. An attempt
        // already under way is left to finish rather than started twice.
        if (!m_socket->connecting())
            fooConnect();
        return;
    }
}

void roomphone::onMessage(const QByteArray& json)
{
    // An empty message gets an alert, while one the dispatcher cannot read is only logged below
    // and changes nothing on the screen.
    if (json.isEmpty()) {
        m_prompts.alert(QStringLiteral("没有命令"));
        return;
    }
    QString command;
    if (m_dispatcher.dispatch(json, &command) == RoomDispatcher::Outcome::BadMessage)
        qCWarning(lcRoom) << "dropped a malformed message" << command;
}

// Text given here takes the same path as a message from the server.
void roomphone::OnCommand(const QString& text) { onMessage(text.toUtf8()); }

void roomphone::AddMessage(const QString& text) { m_publicLog->add(text); }
void roomphone::AddTeamMessage(const QString& text) { m_teamLog->add(text); }

void roomphone::ShowTiShi(const QString& text)
{
    m_controls.lbtishi->setText(text);
    m_controls.grouptishi->show();
}

void roomphone::setLastMoon(const QString& value)
{
    // An unchanged value emits nothing. This is the screen's own value: RefreshRoomUsers() and the
    // vote read the one on the room record.
    if (value == m_lastMoon)
        return;
    const QString old = std::exchange(m_lastMoon, value);
    emit propertyChange(QStringLiteral("LastMoon"), old, value);
}

QString roomphone::GetIdentity(int code) const { return RoomCodes::GetIdentity(code); }

void roomphone::RefreshRoomUsers()
{
    // Only the viewer's record is worked on. The loop takes it by reference because the role is
    // rewritten in place, which the list allows: `Identity` is not among the members its keys were
    // made from.
    for (QJsonObject& record : m_state.roomusers) {
        if (RoomState::userId(record) != m_state.UserID)
            continue;
        const bool living = RoomState::alive(record);
        // The server's identity, kept aside the first time the new-moon card rewrites it, so
        // that refreshing the same records again never turns a role into another.
        const QString serverKey = QStringLiteral("ServerIdentity");
        const int identity = record.contains(serverKey) ? Loose::asInt(record.value(serverKey)) : RoomState::identity(record);
        // This goes by the server's identity, so a role that the card turns into 1 below does not
        // bring these buttons.
        if (identity == 1 && living) {
            m_controls.btnTouXiang->show();
            m_controls.btnZiBao->show();
        }
        if (m_state.RoomInfo && m_state.RoomInfo->LastMoon() == QLatin1String("shenjing") && living) {
            if (!record.contains(serverKey))
                record.insert(serverKey, identity);
            // Under this card 2, 4 and 8 become 1, and 1 becomes 2. A record with 4 keeps
            // ServerIdentity 4 and shows 1; the next refresh starts from 4 again and gives 1.
            // Starting from the shown 1 it would give 2.
            if (identity == 2 || identity == 4 || identity == 8)
                record.insert(QStringLiteral("Identity"), 1);
            else if (identity == 1)
                record.insert(QStringLiteral("Identity"), 2);
        }
        // The viewer's record is copied after the rewriting, so the label and whoever reads
        // UserInfo see the changed role. Later changes to the list do not reach the copy until the
        // next refresh.
        m_state.UserInfo = record;
        m_controls.lbIdentity->setText(GetIdentity(RoomState::identity(record)));
        m_controls.btnTuoGuan->setVisible(!Loose::asBool(record.value(QStringLiteral("TuoGuan"))));
    }
    // The seats are redrawn after the loop, also when the viewer is not in the list.
    RoomOperations::call(m_operations.drawSeats);
}

void roomphone::btnReady_Click() { m_seats->btnReady_Click(); }

void roomphone::OnBackKey()
{
    // A hidden screen ignores the key. A visible one leaves without the question that BackToHall()
    // asks, though ToHall() may still refuse.
    if (isVisible())
        ToHall();
}

void roomphone::DoRefreshRoom()
{
    m_prompts.ask(QStringLiteral("确定要刷新房间信息吗？"), QStringLiteral("提示"), [this](bool yes) {
        // The room may have been left while the question was open, and then there is no socket to
        // refresh.
        if (!yes || !m_socket)
            return;
        // The same socket is closed and opened again, and fooConnected() then sends the entry
        // command anew.
        m_socket->close();
        fooConnect();
    });
}

void roomphone::BackToHall()
{
    m_prompts.ask(QStringLiteral("确定要返回大厅吗?"), QStringLiteral("提示"), [this](bool yes) {
        if (yes)
            ToHall();
    });
}

bool roomphone::ToHall()
{
    // Without a connection neither the check nor the farewell applies, so a player whose link is
    // lost can leave even during a game.
    if (m_socket && m_socket->connected()) {
        const RoomRecord* room = m_state.RoomInfo.get();
        // Only a seated, living player in a game that has begun is held back. On seat 5 and alive,
        // step 0 lets the player go and step 1 does not; position 0 or a player who is out may
        // leave at any step.
        if (m_state.UserInfo && room && RoomState::position(*m_state.UserInfo) > 0 &&
            RoomState::alive(*m_state.UserInfo) && room->Step() >= 1) {
            m_prompts.alert(QStringLiteral("您正在游戏中，无法返回大厅"));
            return false;
        }
        // This must be sent before Dispose(), which drops the socket.
        sendCommand(QStringLiteral("CLOSE"), QString());
    }
    Dispose();
    hide();
    emit hallRequested();
    return true;
}

// The room is taken down without the CLOSE command, without hiding the screen and without asking
// for the hall.
void roomphone::HadInGame() { Dispose(); }

void roomphone::Dispose()
{
    // The socket goes first: fooCommand() sends nothing without it, and fooConnect() does nothing,
    // so none of the steps below can enter the room again.
    dropSocket();
    // The answers to open questions act on this room, so the questions go with it. The callback is
    // optional.
    if (m_prompts.closeQuestions)
        m_prompts.closeQuestions();
    RoomOperations::call(m_operations.closeVoice);
    // These timers are deleted and their pointers cleared, while the ones made in the constructor
    // are only stopped or reset, because the next Show() uses the same screen.
    dropTimer(autoexittimer);
    if (txtimer && txtimer->running())
        txtimer->reset();
    dropTimer(txtimer);
    m_state.roomusers.clear();
    actiontimer->stop();
    dropTimer(centtimer);
    m_controls.groupTimer->hide();
    m_controls.txtTimer->setText(QString());
    m_controls.txtTimer->hide();
    m_state.usermessages = QJsonArray();
    MoonTimer->stop();
    m_state.UserInfo.reset();
    // Handlers that find no room record return early, so a late vote message, for example, changes
    // nothing.
    m_state.RoomInfo.reset();
    m_state.BiaoZhuArray.clear();
    RoomOperations::call(m_operations.ClearAvatar);
    RoomOperations::call(m_operations.hidePlayerPanel);
    m_controls.txtTimer1->hide();
    CenterTextTimer->reset();
    jichengtimer->stop();
    qiangbitimer->stop();
    m_controls.btnYes->hide();
    m_controls.btnNo->hide();
    m_controls.imgMoon->hide();
    // This runs last, so whoever listens finds the room already emptied.
    RoomOperations::call(m_operations.onDispose);
}

void roomphone::dropSocket()
{
    if (!m_socket)
        return;
    RoomConnection* socket = m_socket;
    // The member is cleared before the socket is closed, so code that runs during the closing
    // already finds no connection.
    m_socket = nullptr;
    // Cutting the signals first keeps a deliberate closing from writing the lost-connection line
    // through fooClosed().
    socket->disconnect(this);
    socket->close();
    // The room can be taken down from within one of the socket's own signals, so the object is
    // deleted only once control is back in the event loop.
    socket->deleteLater();
}

// The pointer is taken by reference, so the caller's own member becomes null and a second call
// does nothing.
void roomphone::dropTimer(Timer*& timer)
{
    if (!timer)
        return;
    timer->stop();
    timer->disconnect();
    // A timer may be dropped from its own tick, so its deletion is put off; being stopped and
    // disconnected, it calls nothing in the meantime.
    timer->deleteLater();
    timer = nullptr;
}
