#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include "platform/AmfValue.h"
#include "platform/Responder.h"
#include "platform/RtmpHandshake.h"
#include "platform/RtmpMessage.h"

class NetStream;
class QTcpSocket;
class QTimer;
class RtmpChunkReader;
class RtmpChunkWriter;
class RtmpControl;
class Timer;

// A client RTMP connection: the plain handshake, chunk streams both ways, the protocol control
// messages (through RtmpControl), and remote calls in both directions with AMF0 or AMF3 values.
//
// Every attempt started by `connect` ends in exactly one status event: Success, Rejected or
// Failed (also for an attempt with no answer within the time-out), or Closed when our own
// `close` ends it first. An established connection ends in one Closed, whichever side closes.
// Malformed input from the peer closes the connection through the same path; it never throws.
//
// Messages are handed to their handlers in arrival order, in slices of at most a millisecond (and
// at most `MessagesPerSlice` messages) with a turn of the event loop between slices, so that a
// burst of calls, or one aggregate message that carries thousands, never freezes the window. A
// peer that closes mid-burst has the messages that arrived before its close handled first. A
// handler that closes, reconnects or deletes the connection stops the dispatch at once: nothing
// more of the old stream is handed out. A command message of DecodeAsideBytes or more (one call
// that carries a long list) is decoded off the window's thread: a megabyte of small records costs
// the allocator a tenth of a second and more on pages the program has yet to touch. The messages
// after it wait for it, so the order holds.
class NetConnection : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 15000;
    static constexpr quint32 OutgoingChunkSize = 4096;
    // A slice may share its turn of the loop with a repaint, so it stays well under a frame.
    static constexpr qint64 SliceUs = 1000;
    static constexpr int MessagesPerSlice = 32;
    static constexpr qint64 ReadChunk = 64 * 1024;
    static constexpr qsizetype DecodeAsideBytes = 16 * 1024;

    explicit NetConnection(QObject* parent);
    ~NetConnection() override;

    // 0 (AMF0) or 3 (AMF3, the default): how records in calls are encoded.
    int objectEncoding() const { return m_objectEncoding; }
    void setObjectEncoding(int encoding) { m_objectEncoding = encoding == 0 ? 0 : 3; }
    void setConnectTimeout(int ms) { m_timeoutMs = ms; }
    void setClient(const RemoteCallee& callee) { m_client = callee; }
    void clearClient() { m_client = RemoteCallee(); }

    // "rtmp://host[:port]/application"; the extra arguments follow the connect record.
    void connect(const QString& url, const AmfList& arguments = {});
    // What the connection writes to its peer.
    using Link = std::function<void(const QByteArray& bytes)>;
    // Starts an attempt as `connect` does, but over a link that is already open instead of a
    // socket: the handshake goes out through `link` at once, and what the peer sends comes in
    // through `receive`. For carrying RTMP over something other than TCP (tests, fuzzing).
    void connectOver(const QString& url, Link link, const AmfList& arguments = {});
    // Bytes from the peer, as the socket delivers them; their messages are handed out in slices.
    void receive(const QByteArray& bytes);
    // Whether messages already received wait for the next slice, or for one decoded aside.
    bool slicePending() const;
    void close();
    bool connected() const { return m_state == State::Connected; }
    QString uri() const { return m_url; }

    // A call without a responder expects no answer.
    void call(const QString& command, const std::optional<Responder>& responder, const AmfList& arguments = {});

    // Used by NetStream.
    void sendMessage(RtmpMessage message);
    // `amf3Arguments`: on a connection of object encoding 3, every argument after the command
    // object goes as an AMF3 value (remote calls); otherwise only records do (stream commands,
    // which voice servers read as AMF0).
    void sendCommand(quint32 streamId, quint32 chunkStreamId, const QString& name, double transaction,
                     const AmfList& arguments, bool amf3Arguments = false);
    double nextTransaction() { return ++m_transaction; }
    void expectResult(double transaction, const Responder& responder);
    void attachStream(quint32 streamId, NetStream* stream);
    void detachStream(quint32 streamId);

signals:
    // The status information object: `code`, `level`, `description`, and on a rejection the
    // service's `application`.
    void netStatus(const AmfValue& info);
    void asyncError(const QString& text);

private:
    enum class State { Idle, Connecting, Handshaking, Negotiating, Connected };

    void begin(const QString& url, const AmfList& arguments);
    void onConnected();
    void onReadyRead();
    void onSocketGone();
    // Ends the attempt or connection at once: input that cannot be followed (a malformed chunk,
    // control message or command), or a socket lost before the session began.
    void endNow();
    void onTimeout();
    // Bytes from the peer into the handshake or the chunk reader.
    void take(const QByteArray& bytes);
    void readHandshake(const QByteArray& bytes);
    // Hands out the messages of one slice; schedules the next slice while more wait.
    void readSlice();
    void handleMessage(const RtmpMessage& message);
    // The values of a command message, or none when it is malformed.
    static std::optional<AmfList> decodeCommand(const RtmpMessage& message);
    // Decodes `message` on a pool thread; its values are handled, and the slices go on, back on
    // this one.
    void decodeAside(const RtmpMessage& message);
    // The call decoded aside, handed out in its place unless its stream ended meanwhile.
    void handleDecoded(const RtmpMessage& message, quint64 generation, const std::optional<AmfList>& values);
    void handleCommand(const RtmpMessage& message, const std::optional<AmfList>& values);
    void handleCall(quint32 streamId, const QString& name, double transaction, const AmfList& args);
    void sendConnect();
    // Ends the current attempt or connection: drops the socket and, for a non-empty code,
    // announces that one status.
    void finish(const QString& code, const AmfValue& application = AmfValue());
    void dropSocket();

    int m_objectEncoding = 3;
    int m_timeoutMs = DefaultTimeoutMs;
    State m_state = State::Idle;
    QString m_url;
    QUrl m_parsed;
    AmfList m_connectArgs;
    RemoteCallee m_client;
    QTcpSocket* m_socket = nullptr;
    // Writes to the socket, or to the link given to connectOver; empty while nothing is open.
    Link m_link;
    Timer* m_timeout;
    std::unique_ptr<RtmpChunkReader> m_reader;
    std::unique_ptr<RtmpChunkWriter> m_writer;
    std::unique_ptr<RtmpControl> m_control;
    RtmpHandshake m_handshake;
    double m_transaction = 1;
    QHash<qint64, Responder> m_pending;
    QHash<quint32, QPointer<NetStream>> m_streams;
    // A zero timer, so that input, painting and other timers come before the next slice.
    QTimer* m_slice;
    // Bumped whenever a stream ends or starts, so a slice that dispatched into a handler can tell
    // that its stream is gone.
    quint64 m_generation = 0;
    bool m_dispatching = false;
    // A command message is being decoded aside: nothing after it is handed out meanwhile.
    bool m_decoding = false;
    // The peer closed while messages it sent before were still waiting: reported after them.
    bool m_closePending = false;
};
