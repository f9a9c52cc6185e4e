#pragma once

#include <QObject>
#include <QString>

#include "platform/AmfValue.h"

class roomphone;

// The room screen's side of the voice link of a voice room: opening, keeping and closing the
// connection to the room's voice server, what its events write on the table, the microphone chosen
// in the side panel, and the two wrappers through which the phases speak and listen.
class RoomVoice : public QObject {
    Q_OBJECT
public:
    explicit RoomVoice(roomphone& room);

    // The voice server's address for a server (host or host:port) and a room number.
    static QString address(const QString& server, const QString& roomid);

    void StartConnect(const QString& server, const QString& roomid);
    void Connect();
    void OnConnect(const AmfValue& info);
    void onError(const QString& text);
    void OnConnectSuccess();
    void OnConnectFailed();
    void OnConnectionClosed();
    void OnStream(const AmfValue& info);
    void close();

    // Speaking and listening never fail for the caller: the link reports its own troubles.
    bool Publish(int flag);
    void Play(int flag, int userId);
    void SetMic();

private:
    void fillMicrophones();

    roomphone& m_room;
};
