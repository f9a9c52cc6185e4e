#pragma once

#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "room/RoomFrameCodec.h"

class QTcpSocket;
class QTimer;

// The TCP link to one room server: opens it, writes one frame per message, cuts what arrives
// into messages and reports every way the link can end through one `closed(reason)`, emitted
// once per attempt. Closing from our side is silent: only the server, the network or a stream
// that cannot be followed produce `closed`.
//
// Frames are handed out in arrival order, in slices of at most a millisecond (and at most
// `FramesPerSlice` frames) with a turn of the event loop between slices, so that a burst of
// thousands of frames never freezes the window. A link that the server closes mid-burst hands out
// the frames that had arrived before it reports `closed`.
//
// A receiver of `messageReceived` may close or reopen the link while the reader is still
// dispatching: the reader then stops at once and hands out nothing more of the old stream.
class RoomConnection : public QObject {
    Q_OBJECT
public:
    enum class CloseReason { ClosedByServer, IoError, BadStream };
    Q_ENUM(CloseReason)

    // The longest a slice of frames keeps the event loop waiting, and the most frames it hands out.
    // A slice may share its turn of the loop with a repaint of the table, so it stays well under
    // a millisecond on a usual machine.
    static constexpr qint64 SliceUs = 1000;
    static constexpr int FramesPerSlice = 32;
    static constexpr qint64 ReadChunk = 64 * 1024;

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
    // Takes bytes as they came from the server and hands out the messages they complete, in
    // slices as the socket's bytes are: for anything that carries the room stream without one.
    void receive(const QByteArray& bytes);
    // Whether frames already received wait for the next slice.
    bool slicePending() const;

signals:
    void connectedToServer();
    void messageReceived(const QByteArray& json);
    void frameDropped();
    void closed(RoomConnection::CloseReason reason);

private:
    void onReadyRead();
    void onDisconnected();
    void onError();
    // Hands out the frames of one slice; schedules the next slice when more are buffered.
    void readSlice();
    void scheduleSlice();
    void finish(CloseReason reason);
    void report(CloseReason reason);
    void dropSocket();
    void releaseSocket();

    QTcpSocket* m_socket = nullptr;
    RoomFrameCodec m_codec;
    // Bumped whenever the link is opened or dropped, so a reader that dispatched into a handler
    // can tell that its stream is gone.
    quint64 m_generation = 0;
    bool m_reading = false;
    // A zero timer, so that input, painting and other timers come before the next slice.
    QTimer* m_slice;
    // The server's close, held back until the frames that arrived before it are handed out.
    std::optional<CloseReason> m_pendingClose;
};
