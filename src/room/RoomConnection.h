#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "room/RoomFrameCodec.h"

class QTcpSocket;

// The TCP link to one room server: opens it, writes one frame per message, cuts what arrives
// into messages and reports every way the link can end through one `closed(reason)`, emitted
// once per attempt. Closing from our side is silent: only the server, the network or a stream
// that cannot be followed produce `closed`.
//
// A receiver of `messageReceived` may close or reopen the link while the reader is still
// dispatching: the reader then stops at once and hands out nothing more of the old stream.
class RoomConnection : public QObject {
    Q_OBJECT
public:
    enum class CloseReason { ClosedByServer, IoError, BadStream };
    Q_ENUM(CloseReason)

    explicit RoomConnection(QObject* parent = nullptr);
    ~RoomConnection() override;

    // Opens a fresh link (any previous one is dropped silently) and empties the receive buffer.
    void open(const QString& host, quint16 port);
    // Drops the link without reporting it.
    void close();
    bool connected() const;
    bool connecting() const;
    enum class SendResult { Sent, NotConnected, TooLarge, WriteFailed };
    // Writes one message as one frame; nothing is queued.
    SendResult send(const QString& jsonText);
    // Takes bytes as they came from the server and hands out every message they complete. The
    // socket delivers through it; so can anything that carries the room stream without one.
    void receive(const QByteArray& bytes);

signals:
    void connectedToServer();
    void messageReceived(const QByteArray& json);
    void frameDropped();
    void closed(RoomConnection::CloseReason reason);

private:
    void onReadyRead();
    void onDisconnected();
    void onError();
    void finish(CloseReason reason);
    void dropSocket();

    QTcpSocket* m_socket = nullptr;
    RoomFrameCodec m_codec;
    // Bumped whenever the link is opened or dropped, so a reader that dispatched into a handler
    // can tell that its stream is gone.
    quint64 m_generation = 0;
};
