#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>

#include "platform/AmfValue.h"
#include "platform/Responder.h"
#include "platform/RtmpMessage.h"

class Microphone;
class NetConnection;

// One stream over a NetConnection in client-to-server mode: created on the server at once,
// then published live or played. What is asked before the server has given the stream its id
// waits for it. Status events ("NetStream.Publish.Start", "NetStream.Play.Start", …) arrive as
// `netStatus`; audio that a played stream receives arrives as `audioReceived`.
class NetStream : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 CommandChunkStream = 8;
    static constexpr quint32 AudioChunkStream = 6;

    NetStream(NetConnection* connection, QObject* parent);
    ~NetStream() override;

    void setClient(const RemoteCallee& callee) { m_client = callee; }
    void clearClient() { m_client = RemoteCallee(); }

    // Sends what the microphone encodes while this stream publishes; null detaches.
    void attachAudio(Microphone* microphone);
    void publish(const QString& name, const QString& type = QStringLiteral("live"));
    void play(const QString& name);
    // play(false): stops playing and keeps the stream for the next play.
    void stopPlaying();
    // Stops publishing or playing; the stream can publish or play again.
    void close();

    quint32 streamId() const { return m_streamId; }
    bool publishing() const { return m_publishing; }
    QString playingName() const { return m_playing; }
    // One audio message body, timestamped in ms from the start of publishing.
    void sendAudio(const QByteArray& payload, quint32 timestamp);

    // Called by the connection.
    void receive(const RtmpMessage& message);
    void receiveStatus(const AmfValue& info);
    void receiveCall(const QString& name, const AmfList& args);
    void connectionClosed();

signals:
    void netStatus(const AmfValue& info);
    void audioReceived(const QByteArray& payload, quint32 timestamp);

private:
    void whenCreated(std::function<void()> step);
    void command(const QString& name, const AmfList& args);
    void onMicrophonePacket(const QByteArray& payload, int durationMs);

    QPointer<NetConnection> m_connection;
    QPointer<Microphone> m_microphone;
    RemoteCallee m_client;
    quint32 m_streamId = 0;
    bool m_failed = false;
    QList<std::function<void()>> m_waiting;
    bool m_publishing = false;
    QString m_publishName;
    QString m_playing;
    quint32 m_audioClock = 0;
};
