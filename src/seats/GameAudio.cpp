/*
 * Keeps the voice link in one shared state object that the static methods work on. Connect opens
 * the connection; Publish and Play each make their stream on it at the first need and reuse it
 * until Close retires everything. Events look up their handler in the shared state when they
 * arrive, so a replaced handler takes effect at once. Close also drops the handlers, so they have
 * to be set again for the next Connect.
 */
#include "seats/GameAudio.h"

#include <memory>

#include <QObject>
#include <QPointer>

#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/UserSettings.h"
#include "app/User.h"
#include "platform/AudioPlayback.h"
#include "platform/LazyInstance.h"
#include "platform/Microphone.h"
#include "platform/NetConnection.h"
#include "platform/NetStream.h"
#include "platform/SharedObject.h"

namespace {

const char* const NoMicrophone = "您的设备不支持麦克风，可能是没有信任quorveltak，无法启动语音，请设置自己的手机权限！";

// The owner is handed to each connection, stream and playback made here and is the receiver of
// their signals. The QPointers turn null by themselves when their object is deleted, which is why
// users test them first.
struct State {
    QObject owner;
    QPointer<NetConnection> connection;
    QPointer<NetStream> playStream;
    QPointer<NetStream> publishStream;
    QPointer<AudioPlayback> playback;
    int connectionStatus = 0;
    GameAudio::StatusHandler onConnect;
    GameAudio::ErrorHandler onError;
    GameAudio::StatusHandler onStream;
    QPointer<Microphone> myaudio;
    std::optional<RemoteCallee> client;
    std::function<void(const QString&)> alert;
};

State& state() { return LazyInstance<State>::get(); }

bool muted() { return UserSettings::YuYinJingYin(); }

NetStream* makeStream()
{
    State& s = state();
    auto* stream = new NetStream(s.connection, &s.owner);
    if (s.client)
        stream->setClient(*s.client);
    // The handler in force when the event comes: Close drops it, so nothing late gets through.
    QObject::connect(stream, &NetStream::netStatus, &s.owner, [](const AmfValue& info) {
        if (state().onStream)
            state().onStream(info);
    });
    return stream;
}

} // namespace

NetConnection* GameAudio::Connection() { return state().connection; }
NetStream* GameAudio::PlayStream() { return state().playStream; }
NetStream* GameAudio::PublishStream() { return state().publishStream; }
int GameAudio::ConnectionStatus() { return state().connectionStatus; }
void GameAudio::setConnectionStatus(int status) { state().connectionStatus = status; }
void GameAudio::setOnConnect(StatusHandler handler) { state().onConnect = std::move(handler); }
void GameAudio::setOnError(ErrorHandler handler) { state().onError = std::move(handler); }
void GameAudio::setOnStream(StatusHandler handler) { state().onStream = std::move(handler); }
void GameAudio::setAlert(std::function<void(const QString&)> alert) { state().alert = std::move(alert); }
AudioPlayback* GameAudio::Playback() { return state().playback; }

void GameAudio::alert(const QString& message)
{
    if (state().alert)
        state().alert(message);
}

void GameAudio::Connect(const QString& url, const RemoteCallee& client)
{
    State& s = state();
    s.client = client;
    s.connection = new NetConnection(&s.owner);
    s.connection->setClient(client);
    NetConnection* connection = s.connection;
    // The captured pointer only serves for comparison: an event from a connection that is no
    // longer the current one goes nowhere.
    QObject::connect(connection, &NetConnection::netStatus, &s.owner, [connection](const AmfValue& info) {
        if (state().connection == connection && state().onConnect)
            state().onConnect(info);
    });
    QObject::connect(connection, &NetConnection::asyncError, &s.owner, [connection](const QString& text) {
        if (state().connection == connection && state().onError)
            state().onError(text);
    });
    // Started last, so the client and both signal hooks are in place before the first status can
    // come.
    connection->connect(url, {AmfValue::string(AppConfig::current().voiceKey), AmfValue::null()});
}

void GameAudio::Close()
{
    State& s = state();
    if (s.publishStream)
        s.publishStream->close();
    if (s.playStream)
        s.playStream->stopPlaying();
    if (s.connection) {
        // Handlers first: neither our own close nor a late answer to an attempt still under
        // way reaches the room screen, so neither can start a reconnect.
        NetConnection* connection = s.connection;
        connection->disconnect(&s.owner);
        connection->clearClient();
        connection->close();
        connection->deleteLater();
    }
    // Deletion waits for the event loop, so an object whose signal is still being delivered is not
    // destroyed under it.
    if (s.playback)
        s.playback->deleteLater();
    if (s.publishStream)
        s.publishStream->deleteLater();
    if (s.playStream)
        s.playStream->deleteLater();
    // Cleared by hand because the deferred deletions have not run yet: until then Publish and Play
    // would reuse the closed streams.
    s.publishStream = nullptr;
    s.playStream = nullptr;
    s.playback = nullptr;
    s.connection = nullptr;
    s.onConnect = nullptr;
    s.onError = nullptr;
    s.onStream = nullptr;
    s.client.reset();
}

bool GameAudio::Publish(int flag, int microphoneIndex, int gain)
{
    State& s = state();
    if (muted())
        return false;
    if (s.connectionStatus < 2) {
        alert(QStringLiteral("暂未连接到语音服务器，无法进行语音"));
        return false;
    }
    if (flag == 0) {
        if (s.publishStream)
            s.publishStream->close();
        return true;
    }
    if (!Microphone::isSupported()) {
        alert(QString::fromUtf8(NoMicrophone));
        return false;
    }
    s.myaudio = Microphone::getMicrophone(microphoneIndex);
    if (!s.myaudio || s.myaudio->muted()) {
        alert(QString::fromUtf8(NoMicrophone));
        return false;
    }
    Microphone* mic = s.myaudio;
    mic->setCodec(QStringLiteral("Speex"));
    mic->setEncodeQuality(6);
    mic->setGain(gain);
    // Remembered even when the link check below then refuses to publish.
    GlobalObject::GlobalSO()->setValue(QStringLiteral("mic"), mic->name());
    mic->setSilenceLevel(0, 2000);
    mic->setUseEchoSuppression(true);
    // A link that is not up cannot publish: that is a failure, not a success.
    if (!s.connection || !s.connection->connected())
        return false;
    // Stopping only closes the stream, so the next turn publishes on the same object.
    if (!s.publishStream)
        s.publishStream = makeStream();
    s.publishStream->attachAudio(mic);
    // For user 42 the name is stream42; Play builds the same name from its userId, and that is how
    // a listener finds the speaker.
    s.publishStream->publish(QStringLiteral("stream") + QString::number(GlobalObject::LoginUser()->ID()));
    return true;
}

void GameAudio::Play(int flag, int userId)
{
    State& s = state();
    if (muted())
        return;
    if (flag != 0) {
        if (!s.playStream) {
            if (!s.connection || !s.connection->connected())
                return;
            // The playback is attached once per stream; later calls only change the name that is
            // played.
            s.playStream = makeStream();
            s.playback = new AudioPlayback(&s.owner);
            s.playback->attach(s.playStream);
        }
        s.playStream->play(QStringLiteral("stream") + QString::number(userId));
        return;
    }
    if (s.playStream)
        s.playStream->stopPlaying();
}

void GameAudio::tearDown()
{
    // A state never made is not created just to be closed. The reset then drops what Close leaves,
    // such as the alert and the status.
    if (LazyInstance<State>::exists())
        Close();
    LazyInstance<State>::reset();
}
