/*
 * Drives the static GameAudio link for the room screen and offers it to the other room code as
 * operations. StartConnect keeps the server and room number in the room state, and Connect opens
 * the link from there. Events come back through OnConnect, OnStream and onError, which set the
 * connection status and write to the public log. Once the link stands, the room record decides
 * whether the viewer speaks, listens or does neither.
 */
#include "room/RoomVoice.h"

#include <exception>

#include <QComboBox>
#include <QLoggingCategory>
#include <QPointer>
#include <QSlider>
#include <QUrl>

#include "app/GlobalObject.h"
#include "platform/Loose.h"
#include "platform/Microphone.h"
#include "platform/SharedObject.h"
#include "room/RoomCodes.h"
#include "room/RoomConnection.h"
#include "room/RoomMicTest.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"
#include "seats/GameAudio.h"

Q_LOGGING_CATEGORY(lcRoomVoice, "quorvel.room.voice")

namespace {

constexpr int defaultGain = 80;
const QString micKey = QStringLiteral("mic");

QString code(const AmfValue& info) { return info.property(QStringLiteral("code")).toString(); }

} // namespace

RoomVoice::RoomVoice(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    // The phases reach the voice link through these operations: quietTable() of the vote calls
    // Publish and Play with 0, and roomphone::Dispose calls closeVoice.
    RoomOperations& ops = m_room.operations();
    ops.StartConnect = [this](const QString& server, const QString& roomid) { StartConnect(server, roomid); };
    ops.closeVoice = [this] { close(); };
    ops.Publish = [this](int flag) { return Publish(flag); };
    ops.Play = [this](int flag, int userId) { Play(flag, userId); };
    ops.SetMic = [this] { SetMic(); };
}

QString RoomVoice::address(const QString& server, const QString& roomid)
{
    // The room number comes from the server's room list: encoded, it can only name an application
    // on the voice server, never another path or host.
    return QStringLiteral("rtmp://") + server + QStringLiteral("/quorvelvideo/") +
           QString::fromLatin1(QUrl::toPercentEncoding(roomid));
}

void RoomVoice::StartConnect(const QString& server, const QString& roomid)
{
    // Both parts are kept because Connect() takes no arguments and reads them again when a lost
    // link is reopened.
    RoomState& state = m_room.state();
    state.Server = server;
    state.roomid = roomid;
    Connect();
    fillMicrophones();
}

void RoomVoice::fillMicrophones()
{
    RoomControls& c = m_room.controls();
    const QStringList names = Microphone::names();
    c.miclist->clear();
    c.miclist->addItems(names);
    // With no microphone the list stays empty and its index is -1, which SetMic() refuses.
    if (names.isEmpty())
        return;
    // The choice is stored by name, so it is found again when the devices come in another order. A
    // name that is gone, or a device that cannot be had, falls through to the first microphone at
    // the default gain.
    const QJsonValue stored = GlobalObject::GlobalSO()->value(micKey);
    if (stored.isString()) {
        const qsizetype at = names.indexOf(stored.toString());
        Microphone* mic = at >= 0 ? Microphone::getMicrophone(int(at)) : nullptr;
        if (mic) {
            c.miclist->setCurrentIndex(int(at));
            // The remembered microphone keeps its own gain and the slider follows it; only the
            // fallback below sets a gain.
            c.micyinliang->setValue(mic->gain());
            return;
        }
    }
    if (Microphone* first = Microphone::getMicrophone(0))
        first->setGain(defaultGain);
    c.miclist->setCurrentIndex(0);
    c.micyinliang->setValue(defaultGain);
}

void RoomVoice::Connect()
{
    GameAudio::Close();
    const RoomState& state = m_room.state();
    const QString url = address(state.Server, state.roomid);
    // The link may outlive this screen (it is static): a late event finds no screen and is dropped.
    const QPointer<RoomVoice> self(this);
    GameAudio::setOnConnect([self](const AmfValue& info) {
        if (self)
            self->OnConnect(info);
    });
    GameAudio::setOnError([self](const QString& text) {
        if (self)
            self->onError(text);
    });
    GameAudio::setOnStream([self](const AmfValue& info) {
        if (self)
            self->OnStream(info);
    });
    // The voice server makes no calls on the room screen: every name it might call is ignored.
    GameAudio::Connect(url, RemoteCallee());
}

void RoomVoice::OnConnect(const AmfValue& info)
{
    const QString status = code(info);
    if (status == QLatin1String("NetConnection.Connect.Success")) {
        // The status is 1 here and becomes 2 in OnConnectSuccess() when there is a room record;
        // without one it stays 1.
        GameAudio::setConnectionStatus(1);
        OnConnectSuccess();
    } else if (status == QLatin1String("NetConnection.Connect.Rejected")) {
        GameAudio::setConnectionStatus(-1);
        OnConnectFailed();
    } else if (status == QLatin1String("NetConnection.Connect.Closed")) {
        // The lost link is marked before OnConnectionClosed(), which may start a new attempt at
        // once.
        GameAudio::setConnectionStatus(-1);
        OnConnectionClosed();
    } else if (status == QLatin1String("NetGroup.Connect.Rejected")) {
        m_room.prompts().alert(QStringLiteral("您的电脑禁止了对等网络协议配置，无法正常语音！"));
    }
}

void RoomVoice::OnConnectSuccess()
{
    const RoomState& state = m_room.state();
    const RoomRecord* room = state.RoomInfo.get();
    if (!room)
        return;
    GameAudio::setConnectionStatus(2);
    m_room.AddMessage(QStringLiteral("成功连接到语音服务器"));
    // This is a seat number, not a user ID. The link may come up in the middle of a speech, so the
    // current speaker is picked up here: with speaker 5, a viewer on seat 5 publishes, and one on
    // seat 3 plays the user whose record has position 5.
    const int speaker = room->FaYanUser();
    if (room->Status() != RoomCodes::STATE_FAYAN || speaker <= 0)
        return;
    if (speaker == state.ownPosition()) {
        Publish(1);
        return;
    }
    // Play() needs a user ID, so the seat is looked up in the records. If nobody is recorded
    // there, nothing is played.
    for (const QJsonObject& record : state.roomusers) {
        if (RoomState::position(record) == speaker) {
            Play(1, Loose::asInt(record.value(QStringLiteral("UserID"))));
            return;
        }
    }
}

void RoomVoice::OnConnectFailed() { m_room.prompts().alert(QStringLiteral("无法连接到语音服务器，无法启动语音")); }

void RoomVoice::OnConnectionClosed()
{
    const RoomConnection* socket = m_room.oSocket();
    // Voice is reopened only while the room connection itself stands; otherwise a closed voice
    // link stays closed until the next StartConnect().
    if (socket && socket->connected())
        Connect();
}

void RoomVoice::onError(const QString& text)
{
    qCInfo(lcRoomVoice) << "voice connection error:" << text;
    m_room.AddMessage(QStringLiteral("链接错误"));
}

void RoomVoice::OnStream(const AmfValue& info)
{
    GameAudio::setConnectionStatus(3);
    const QString status = code(info);
    if (status == QLatin1String("NetStream.Publish.Start"))
        m_room.AddMessage(QStringLiteral("<font color=\"#ffff00\">开始发布语音，请说话！</font>"));
    else if (status == QLatin1String("NetStream.Play.Start"))
        m_room.AddMessage(QStringLiteral("开始接受语音信息！"));
    else if (status == QLatin1String("NetStream.Publish.Idle"))
        m_room.AddMessage(QStringLiteral("语音发布失败！"));
    else if (status == QLatin1String("NetStream.Play.Failed"))
        m_room.AddMessage(QStringLiteral("接受语音失败！"));
    else if (status == QLatin1String("NetStream.Play.InsufficientBW"))
        m_room.AddMessage(QStringLiteral("带宽不足，可能无法正常接收语音！"));
}

void RoomVoice::close() { GameAudio::Close(); }

bool RoomVoice::Publish(int flag)
{
    const RoomControls& c = m_room.controls();
    try {
        // The device and the volume are read from the side panel at each call, so a change there
        // counts from the next publishing on.
        GameAudio::Publish(flag, c.miclist->currentIndex(), c.micyinliang->value());
    } catch (const std::exception& e) {
        // A phase goes on without voice rather than stopping half way.
        qCWarning(lcRoomVoice) << "publishing failed:" << e.what();
    }
    return true;
}

void RoomVoice::Play(int flag, int userId)
{
    try {
        GameAudio::Play(flag, userId);
    } catch (const std::exception& e) {
        qCWarning(lcRoomVoice) << "playing failed:" << e.what();
    }
}

void RoomVoice::SetMic()
{
    const QComboBox* list = m_room.controls().miclist;
    // The index is -1 when the list is empty or nothing is chosen, and then neither the stored
    // name nor the test is touched.
    if (list->currentIndex() < 0) {
        m_room.prompts().alert(QStringLiteral("没有选择的麦克风设备！"));
        return;
    }
    // fillMicrophones() looks for this name at the next StartConnect().
    GlobalObject::GlobalSO()->setValue(micKey, list->currentText());
    m_room.micTest().BeginTestVideo();
}
