#pragma once

#include <functional>
#include <memory>
#include <optional>
#include "TestFailure.h"
#include <utility>

#include <QHash>
#include <QObject>
#include <QStringList>

#include "ConnectionMarker.h"
#include "platform/AmfValue.h"

class QTcpServer;
class QTcpSocket;
class RtmpChunkReader;
class RtmpChunkWriter;

// The server side of RTMP for tests and the local backend: the plain handshake, the protocol
// control messages a real server sends, connect with accept or reject, calls both ways.
// Everything a client sends is recorded; a test can delay or withhold the handshake, make
// the server send raw bytes, call the client, or close a session.
class FakeRtmpServer : public QObject {
    Q_OBJECT
public:
    struct Call {
        QString name;
        double transaction = 0;
        AmfList args;
        quint8 typeId = 0;
        quint32 streamId = 0;
    };
    struct Session {
        int id = 0;
        QTcpSocket* socket = nullptr;
        int stage = 0;  // 0: waiting for C0+C1, 1: for C2, 2: chunks
        QByteArray handshake;
        std::shared_ptr<RtmpChunkReader> reader;
        std::shared_ptr<RtmpChunkWriter> writer;
        QString app;
        QString tcUrl;
        double objectEncoding = 0;
        AmfList connectArgs;
        bool accepted = false;
        QList<Call> calls;
        int pingAnswers = 0;
        qint64 bytesIn = 0;
        QByteArray received;  // everything the client sent, byte for byte (capped at 1 MiB)
        QByteArray s1;        // the S1 this server sent
        QList<quint32> acknowledgements;
        int audioMessages = 0;
        quint32 nextStreamId = 1;
        // Live streams by message stream id: "app/name" published or played there.
        QHash<quint32, QString> publishing;
        QHash<quint32, QString> playing;
    };
    // Answer to connect: nullopt accepts; a value rejects with that as `application`.
    using ConnectPolicy = std::function<std::optional<AmfValue>(const Session&)>;
    // Answer to a call with a transaction: a value gives "_result", nullopt "_error".
    using CallHandler = std::function<std::optional<AmfValue>(int session, const AmfList& args)>;

    explicit FakeRtmpServer(QObject* parent = nullptr);
    ~FakeRtmpServer() override;

    bool listen(quint16 port = 0);
    quint16 port() const;
    QString url(const QString& app) const;

    // Withholds S0/S1/S2 until `releaseHandshake` (a silent server when never released).
    void setHoldHandshake(bool hold) { m_holdHandshake = hold; }
    void releaseHandshake();
    void setConnectPolicy(ConnectPolicy policy) { m_policy = std::move(policy); }
    void setCallHandler(const QString& name, CallHandler handler) { m_handlers.insert(name, std::move(handler)); }
    // A handler for the calls of one application only ("chatserver"); it goes before one for
    // every application, so services on one port can answer calls of the same name.
    void setAppCallHandler(const QString& app, const QString& name, CallHandler handler)
    {
        m_handlers.insert(app + QLatin1Char('/') + name, std::move(handler));
    }
    void setWindowAckSize(quint32 size) { m_windowAck = size; }

    QList<int> sessions() const { return m_sessions.keys(); }
    const Session* session(int id) const;
    // The sessions connected to `app` whose connect was accepted: whom a service talks to.
    QList<int> acceptedSessions(const QString& app) const;
    // Argument `i` of a call or a connect; undefined past the end, as a client may send fewer.
    static AmfValue argAt(const AmfList& args, size_t i);
    // The last session that connected (0 when none).
    int lastSession() const { return m_last; }
    int acceptedCount() const { return m_acceptedCount; }

    // Order markers, for proving that an act sent nothing. The calls `session` made before it
    // answered the second of two pings the server sends in turn: the client reads a ping after
    // everything the service sent before it, so by the first answer it has read the answers to
    // the calls made before, and what it sent on reading them came before the second answer.
    // A marker that gets no answer proves nothing of what the act sent, so it fails the running
    // test at the caller's line: the link closed or stayed silent before the answer came.
    QList<Call> callsBeforeMarker(int session, CallerLine caller = CallerLine::here());
    // The same for an act that may close the link: the calls the session made before the marker
    // was answered or the link closed, whichever came first (a closed link sends nothing more).
    // Fails the running test only when the link stayed up and never answered.
    QList<Call> callsBeforeMarkerOrClose(int session,
                                         CallerLine caller = CallerLine::here());
    // The connections clients opened before a marker connection the test opens now, counted
    // from the start: a client's connect begins with a TCP connect on loopback that the server
    // accepts in order, so a connection the act opened is counted. Marker connections are
    // neither counted nor kept as sessions. Fails the running test when the marker never came.
    int connectionsBeforeMarker(CallerLine caller = CallerLine::here());

    // A call from the service to the client (transaction 0: no answer expected).
    void callClient(int session, const QString& name, const AmfList& args, bool amf3 = true);
    void sendPing(int session, quint32 time);
    void sendRaw(int session, const QByteArray& bytes);
    void closeSession(int session);

signals:
    void sessionConnected(int session);
    void callReceived(int session, const QString& name, const AmfList& args);
    void sessionClosed(int session);
    void pingAnswered(int session);

private:
    void onNewConnection();
    void onData(int id);
    void answerHandshake(Session& s);
    void handleMessage(Session& s, quint8 type, const QByteArray& payload, quint32 streamId);
    void handleCommand(Session& s, const Call& call);
    void send(Session& s, quint32 csid, quint8 type, quint32 streamId, const QByteArray& payload);
    void sendCommand(Session& s, const QString& name, double txn, const AmfList& args, bool amf3,
                     quint32 streamId = 0);
    void answerStreamCommand(Session& s, const Call& call);
    void relayAudio(const Session& from, quint32 streamId, const QByteArray& payload);
    void dropSession(int id);
    enum class MarkerEnd { Answered, Closed, Silent, NoSession };
    // The calls `session` made before the marker's answer or the link's close, and which came.
    std::pair<QList<Call>, MarkerEnd> callsUntilMarker(int session);
    static const char* whyUnanswered(MarkerEnd end);

    QTcpServer* m_server;
    QHash<int, Session> m_sessions;
    // The calls of sessions that closed, so that a marker still shows what a closed link sent.
    QHash<int, QList<Call>> m_callsOfClosed;
    QHash<QString, CallHandler> m_handlers;
    ConnectPolicy m_policy;
    bool m_holdHandshake = false;
    int m_nextId = 1;
    int m_last = 0;
    int m_acceptedCount = 0;
    int m_clientConnections = 0;
    ConnectionMarker m_marker;
    quint32 m_windowAck = 2500000;
};
