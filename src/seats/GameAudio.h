#pragma once

#include <functional>

#include <QString>

#include "platform/AmfValue.h"
#include "platform/Responder.h"

class AudioPlayback;
class Microphone;
class NetConnection;
class NetStream;

// The voice link of a voice room: one RTMP connection to the room's voice server, the stream
// that publishes the user's microphone while it is the user's turn, and the stream that plays
// the speaking player. A static facade driven entirely by the room screen, which supplies the
// handlers, keeps ConnectionStatus and decides when to publish, play and close.
class GameAudio {
public:
    using StatusHandler = std::function<void(const AmfValue& info)>;
    using ErrorHandler = std::function<void(const QString& text)>;

    static NetConnection* Connection();
    static NetStream* PlayStream();
    static NetStream* PublishStream();
    static int ConnectionStatus();
    static void setConnectionStatus(int status);

    // Status handler of the connection, error handler, status handler of both streams.
    static void setOnConnect(StatusHandler handler);
    static void setOnError(ErrorHandler handler);
    static void setOnStream(StatusHandler handler);

    static void Connect(const QString& url, const RemoteCallee& client);
    static void Close();
    static bool Publish(int flag, int microphoneIndex = 0, int gain = 50);
    static void Play(int flag, int userId);

    // How a message box is shown (Global.alert); the shell installs it.
    static void setAlert(std::function<void(const QString&)> alert);
    // The playback of the play stream (tests read what it decoded).
    static AudioPlayback* Playback();
    static void tearDown();

private:
    static void alert(const QString& message);
};
