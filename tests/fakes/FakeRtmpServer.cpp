/*
 * Plays the server side of RTMP for several clients at once, with one Session per socket, found by
 * id. Bytes go from onData through the handshake stages into the session's chunk reader, and whole
 * messages go to handleMessage, which passes commands on to handleCommand for recording and
 * answering. Policies, handlers and signal receivers run in the middle of this and may close a
 * session, so code that continues after them looks the session up again by id. Tests find out what
 * a client has sent by using a ping as an order marker.
 */
#include "FakeRtmpServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "TestFailure.h"
#include "platform/Amf0Reader.h"
#include "platform/Amf0Writer.h"
#include "platform/ByteCursor.h"
#include "platform/RtmpChunkReader.h"
#include "platform/RtmpChunkWriter.h"
#include "platform/RtmpMessage.h"

namespace {
// Size of each handshake block after the single version byte; client and server both send two of
// them.
constexpr int HandshakeSize = 1536;

} // namespace

FakeRtmpServer::FakeRtmpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeRtmpServer::onNewConnection);
}

FakeRtmpServer::~FakeRtmpServer()
{
    // Cuts the sockets' signals first, so none of them can reach this object while it is being
    // destroyed.
    for (const int id : m_sessions.keys())
        if (m_sessions[id].socket)
            m_sessions[id].socket->disconnect(this);
}

bool FakeRtmpServer::listen(quint16 port)
{
    // Port 0 lets the system choose; port() and url() then report the port really in use.
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 FakeRtmpServer::port() const
{
    return m_server->serverPort();
}

QString FakeRtmpServer::url(const QString& app) const
{
    return QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(port()).arg(app);
}

// The pointer leads into m_sessions, so use it at once and do not keep it while events run: the
// session may be dropped. An unknown or closed id gives null.
const FakeRtmpServer::Session* FakeRtmpServer::session(int id) const
{
    const auto it = m_sessions.constFind(id);
    return it == m_sessions.constEnd() ? nullptr : &it.value();
}

QList<int> FakeRtmpServer::acceptedSessions(const QString& app) const
{
    QList<int> ids;
    // Sessions still in the handshake, and those whose connect was refused, have accepted unset
    // and are left out.
    for (const Session& s : m_sessions)
        if (s.accepted && s.app == app)
            ids << s.id;
    return ids;
}

// A missing argument reads as a default AmfValue, so handlers can take arguments by position
// without checking how many came.
AmfValue FakeRtmpServer::argAt(const AmfList& args, size_t i)
{
    return i < args.size() ? args[i] : AmfValue();
}

void FakeRtmpServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (m_marker.take(socket, m_clientConnections))
            continue;
        ++m_clientConnections;
        const int id = m_nextId++;
        Session s;
        s.id = id;
        s.socket = socket;
        s.reader = std::make_shared<RtmpChunkReader>();
        s.writer = std::make_shared<RtmpChunkWriter>();
        socket->setParent(this);
        m_sessions.insert(id, s);
        m_last = id;
        // The slots capture the id and not the Session, because the entry in m_sessions may be
        // gone by the time they run.
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { onData(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { dropSession(id); });
    }
}

void FakeRtmpServer::releaseHandshake()
{
    m_holdHandshake = false;
    // Clients whose first block arrived during the hold are waiting for the server and will send
    // nothing more by themselves, so they must be answered here and not on the next read.
    for (const int id : m_sessions.keys()) {
        Session& s = m_sessions[id];
        if (s.stage == 0 && s.handshake.size() >= 1 + HandshakeSize)
            answerHandshake(s);
    }
}

void FakeRtmpServer::answerHandshake(Session& s)
{
    QByteArray s1;
    ByteWriter::u32(s1, 0);
    ByteWriter::u32(s1, 0);
    // The filler depends on the position and the session id, so it is repeatable yet differs
    // between neighbouring sessions: byte 8 of session 1 is 8 * 7 + 1 = 57.
    for (int i = 8; i < HandshakeSize; ++i)
        s1 += char(i * 7 + s.id);
    s.s1 = s1;
    // Version byte, the server's own block, then the client's block echoed: 1 + 1536 + 1536 = 3073
    // bytes.
    s.socket->write(QByteArray(1, '\x03') + s1 + s.handshake.mid(1, HandshakeSize));
    s.handshake.remove(0, 1 + HandshakeSize);
    s.stage = 1;
}

void FakeRtmpServer::onData(int id)
{
    if (!m_sessions.contains(id))
        return;
    Session& s = m_sessions[id];
    const QByteArray bytes = s.socket->readAll();
    s.bytesIn += bytes.size();
    // Keeps the first 1 MiB of raw input, while bytesIn goes on counting. With 1048570 bytes held,
    // 6 of the next 10 are kept.
    if (s.received.size() < 1024 * 1024)
        s.received += bytes.left(1024 * 1024 - s.received.size());
    if (s.stage < 2) {
        s.handshake += bytes;
        if (s.stage == 0 && s.handshake.size() >= 1 + HandshakeSize && !m_holdHandshake)
            answerHandshake(s);
        // Not an else branch, since the client's second block may already be in the buffer. Its
        // content is not compared with s1. Anything beyond it is chunk data: of 1576 bytes, the
        // last 40 go to the reader.
        if (s.stage == 1 && s.handshake.size() >= HandshakeSize) {
            const QByteArray rest = s.handshake.mid(HandshakeSize);
            s.handshake.clear();
            s.stage = 2;
            s.reader->feed(rest);
        } else {
            return;
        }
    } else {
        s.reader->feed(bytes);
    }
    // Each message is handled before the next is taken, because SetChunkSize changes how the
    // following bytes are split. The id is tested every round since handling a message may have
    // closed the session.
    while (m_sessions.contains(id)) {
        Session& current = m_sessions[id];
        const auto message = current.reader->next();
        if (!message) {
            // No message means either that more bytes are needed or that the stream cannot be
            // parsed; the second case ends the session.
            if (current.reader->failed())
                closeSession(id);
            return;
        }
        handleMessage(current, message->typeId, message->payload, message->streamId);
    }
}

void FakeRtmpServer::handleMessage(Session& s, quint8 type, const QByteArray& payload, quint32 streamId)
{
    ByteCursor in(payload);
    switch (type) {
    case RtmpMessage::SetChunkSize:
        s.reader->setChunkSize(in.u32());
        return;
    case RtmpMessage::Acknowledgement:
        s.acknowledgements << in.u32();
        return;
    case RtmpMessage::Audio:
        ++s.audioMessages;
        relayAudio(s, streamId, payload);
        return;
    case RtmpMessage::UserControl:
        // Event 7 is the client's answer to the event 6 that sendPing writes. The time it carries
        // is not checked, so any ping answer counts as one.
        if (in.u16() == 7) {
            ++s.pingAnswers;
            emit pingAnswered(s.id);
        }
        return;
    case RtmpMessage::CommandAmf0:
    case RtmpMessage::CommandAmf3: {
        QByteArrayView body(payload);
        // An AMF3 command has one byte in front of values that are read as AMF0. qMin keeps the
        // slice valid when the payload is empty.
        if (type == RtmpMessage::CommandAmf3)
            body = body.sliced(qMin<qsizetype>(1, body.size()));
        const auto values = Amf0Reader::decodeAll(body);
        if (!values || values->size() < 2)
            return;
        Call call;
        call.name = values->at(0).toString();
        call.transaction = values->at(1).toNumber();
        // Values 0 to 2 are the name, the transaction and the command object, so arguments start
        // at 3: "f", 2, null, "x" gives just "x". The qMin leaves the list empty for shorter
        // messages instead of starting past the end.
        call.args.assign(values->begin() + qMin<qsizetype>(3, qsizetype(values->size())), values->end());
        call.typeId = type;
        call.streamId = streamId;
        if (call.name == QLatin1String("connect") && values->size() >= 3) {
            const AmfValue& record = values->at(2);
            s.app = record.property("app").toString();
            s.tcUrl = record.property("tcUrl").toString();
            s.objectEncoding = record.property("objectEncoding").toNumber();
            // These are the extra arguments after the connect record, so index 0 is the first one
            // behind it.
            s.connectArgs = call.args;
        }
        handleCommand(s, call);
        return;
    }
    default:
        return;
    }
}

void FakeRtmpServer::handleCommand(Session& s, const Call& call)
{
    const int id = s.id;
    // Recorded before anything is answered, connect included, so a call shows up in the session's
    // list even if its handling closes the link.
    s.calls << call;
    if (call.name == QLatin1String("connect")) {
        // No value from the policy accepts the client. A value refuses it and travels in the
        // "application" field of the error; the link itself is left open.
        const std::optional<AmfValue> refusal = m_policy ? m_policy(s) : std::nullopt;
        Session& again = m_sessions[id];
        QByteArray size;
        ByteWriter::u32(size, m_windowAck);
        send(again, 2, RtmpMessage::WindowAckSize, 0, size);
        // Appends to the four bytes already sent as the window size, which makes the five-byte
        // bandwidth message.
        ByteWriter::u8(size, 2);
        send(again, 2, RtmpMessage::SetPeerBandwidth, 0, size);
        if (refusal) {
            AmfValue info = AmfValue::object({{"level", AmfValue::string("error")},
                                              {"code", AmfValue::string("NetConnection.Connect.Rejected")},
                                              {"description", AmfValue::string("Connection failed.")},
                                              {"application", *refusal}});
            sendCommand(again, "_error", call.transaction, {AmfValue::null(), info}, false);
            return;
        }
        again.accepted = true;
        ++m_acceptedCount;
        AmfValue properties = AmfValue::object({{"fmsVer", AmfValue::string("FMS/3,5,7,7009")},
                                                {"capabilities", AmfValue::number(31)}});
        AmfValue info = AmfValue::object({{"level", AmfValue::string("status")},
                                          {"code", AmfValue::string("NetConnection.Connect.Success")},
                                          {"description", AmfValue::string("Connection succeeded.")},
                                          {"objectEncoding", AmfValue::number(again.objectEncoding)}});
        Amf0Writer body;
        for (const AmfValue& v : {AmfValue::string("_result"), AmfValue::number(call.transaction), properties, info})
            body.write(v);
        send(again, 3, RtmpMessage::CommandAmf0, 0, body.bytes());
        // Emitted once the session is accepted and the reply is written, so a receiver may call
        // the client right away and the client still sees its connect result first.
        emit sessionConnected(id);
        return;
    }
    // Receivers run before any answer is written, so what they send to the client arrives ahead of
    // the result.
    emit callReceived(id, call.name, call.args);
    if (!m_sessions.contains(id))
        return;
    answerStreamCommand(m_sessions[id], call);
    // A transaction of 0 asks for no reply, so no handler is run for it.
    if (call.transaction <= 0)
        return;
    // A handler registered as "app/name" wins over one registered under the bare name, so one app
    // can answer a shared call differently.
    auto handler = m_handlers.constFind(m_sessions[id].app + QLatin1Char('/') + call.name);
    if (handler == m_handlers.constEnd())
        handler = m_handlers.constFind(call.name);
    if (handler == m_handlers.constEnd())
        return;
    const std::optional<AmfValue> answer = handler.value()(id, call.args);
    if (!m_sessions.contains(id))
        return;
    // An empty answer from the handler is how a test makes the call fail.
    if (answer)
        sendCommand(m_sessions[id], "_result", call.transaction, {AmfValue::null(), *answer}, true);
    else
        sendCommand(m_sessions[id], "_error", call.transaction,
                    {AmfValue::null(), AmfValue::object({{"code", AmfValue::string("NetConnection.Call.Failed")}})},
                    true);
}

// Streams as a voice server keeps them: ids on request, a status for each publish and play.
void FakeRtmpServer::answerStreamCommand(Session& s, const Call& call)
{
    QString code;
    // A handler registered under the bare name "createStream" takes over the answer; otherwise ids
    // are handed out per session, counting up.
    if (call.name == QLatin1String("createStream") && !m_handlers.contains(call.name)) {
        sendCommand(s, "_result", call.transaction, {AmfValue::null(), AmfValue::number(s.nextStreamId++)}, false);
        return;
    }
    // The app is part of the key, so equal stream names in different apps are not relayed to each
    // other.
    const QString key = s.app + QLatin1Char('/') + (call.args.empty() ? QString() : call.args[0].toString());
    if (call.name == QLatin1String("publish")) {
        s.publishing.insert(call.streamId, key);
        code = QStringLiteral("NetStream.Publish.Start");
    } else if (call.name == QLatin1String("play")) {
        s.playing.insert(call.streamId, key);
        code = QStringLiteral("NetStream.Play.Start");
    } else if (call.name == QLatin1String("closeStream")) {
        s.publishing.remove(call.streamId);
        s.playing.remove(call.streamId);
    }
    // Still empty for closeStream and for calls that have nothing to do with streams; these get no
    // status.
    if (code.isEmpty())
        return;
    const AmfValue info = AmfValue::object({{"level", AmfValue::string("status")}, {"code", AmfValue::string(code)}});
    sendCommand(s, "onStatus", 0, {AmfValue::null(), info}, false, call.streamId);
}

// A live relay, as a voice server does: what one session publishes goes to every player of it.
void FakeRtmpServer::relayAudio(const Session& from, quint32 streamId, const QByteArray& payload)
{
    const QString key = from.publishing.value(streamId);
    // Audio on a stream that was not published is counted by the caller but goes nowhere.
    if (key.isEmpty())
        return;
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
        for (auto play = it->playing.constBegin(); play != it->playing.constEnd(); ++play)
            if (play.value() == key)
                send(it.value(), 6, RtmpMessage::Audio, play.key(), payload);
}

void FakeRtmpServer::send(Session& s, quint32 csid, quint8 type, quint32 streamId, const QByteArray& payload)
{
    RtmpMessage message;
    message.chunkStreamId = csid;
    message.typeId = type;
    message.streamId = streamId;
    message.payload = payload;
    s.socket->write(s.writer->write(message));
}

void FakeRtmpServer::sendCommand(Session& s, const QString& name, double txn, const AmfList& args, bool amf3,
                                 quint32 streamId)
{
    // The arguments follow the transaction directly, so callers put the command object, or null,
    // first in args.
    Amf0Writer body(amf3);
    body.write(AmfValue::string(name));
    body.write(AmfValue::number(txn));
    for (const AmfValue& v : args)
        body.write(v);
    // The zero byte in front is the one handleMessage strips from AMF3 commands coming the other
    // way.
    if (amf3)
        send(s, 3, RtmpMessage::CommandAmf3, streamId, QByteArray(1, '\0') + body.bytes());
    else
        send(s, 3, RtmpMessage::CommandAmf0, streamId, body.bytes());
}

void FakeRtmpServer::callClient(int session, const QString& name, const AmfList& args, bool amf3)
{
    if (!m_sessions.contains(session))
        return;
    // Supplies the null command object, so callers pass just the real arguments. The call goes out
    // with transaction 0, which asks for no reply.
    AmfList all{AmfValue::null()};
    all.insert(all.end(), args.begin(), args.end());
    sendCommand(m_sessions[session], name, 0, all, amf3);
}

void FakeRtmpServer::sendPing(int session, quint32 time)
{
    if (!m_sessions.contains(session))
        return;
    QByteArray payload;
    ByteWriter::u16(payload, 6);
    ByteWriter::u32(payload, time);
    send(m_sessions[session], 2, RtmpMessage::UserControl, 0, payload);
}

void FakeRtmpServer::sendRaw(int session, const QByteArray& bytes)
{
    if (m_sessions.contains(session))
        m_sessions[session].socket->write(bytes);
}

void FakeRtmpServer::closeSession(int session)
{
    if (!m_sessions.contains(session))
        return;
    QTcpSocket* socket = m_sessions[session].socket;
    // Disconnected first, so that closing the socket does not enter dropSession through its
    // signal; the direct call below does the bookkeeping.
    socket->disconnect(this);
    socket->disconnectFromHost();
    socket->deleteLater();
    dropSession(session);
}

void FakeRtmpServer::dropSession(int id)
{
    if (!m_sessions.contains(id))
        return;
    // Taken out before sessionClosed is emitted, so receivers find the session gone. Its calls are
    // kept for callsUntilMarker, and the socket is deleted later because one of its own signals
    // may be running.
    Session s = m_sessions.take(id);
    m_callsOfClosed.insert(id, s.calls);
    s.socket->disconnect(this);
    s.socket->deleteLater();
    emit sessionClosed(id);
}

// Pings the client and returns the session's calls, from its start, up to the answer. The second
// round catches calls the client makes at once on replies the server wrote during the first, since
// those replies go out ahead of the second ping. The list from the second answer is the one
// returned.
std::pair<QList<FakeRtmpServer::Call>, FakeRtmpServer::MarkerEnd> FakeRtmpServer::callsUntilMarker(int session)
{
    QList<Call> before;
    for (int round = 0; round < 2; ++round) {
        // Lets bytes and closes that have already arrived be handled before the session is looked
        // up.
        QCoreApplication::processEvents();
        if (!m_sessions.contains(session))
            return {m_callsOfClosed.value(session), m_callsOfClosed.contains(session) ? MarkerEnd::Closed : MarkerEnd::NoSession};
        bool answered = false;
        QEventLoop loop;
        connect(this, &FakeRtmpServer::pingAnswered, &loop, [&](int id) {
            if (id != session || answered)
                return;
            answered = true;
            // Copied inside the slot because quit() does not stop onData at once: calls behind the
            // answer in the same read would otherwise be included.
            before = m_sessions.value(id).calls;
            loop.quit();
        });
        connect(this, &FakeRtmpServer::sessionClosed, &loop, [&](int id) {
            if (id == session)
                loop.quit();
        });
        // Ends the wait for a client that neither answers nor closes, which is then reported as
        // Silent.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        sendPing(session, 0x6d61726b);  // "mark"
        loop.exec();
        if (answered)
            continue;
        if (!m_sessions.contains(session))
            return {m_callsOfClosed.value(session), MarkerEnd::Closed};
        return {m_sessions.value(session).calls, MarkerEnd::Silent};
    }
    return {before, MarkerEnd::Answered};
}

QList<FakeRtmpServer::Call> FakeRtmpServer::callsBeforeMarker(int session, CallerLine caller)
{
    const auto [calls, end] = callsUntilMarker(session);
    // The failure is reported, yet the calls gathered so far are still returned.
    if (end != MarkerEnd::Answered)
        TestFailure::report(caller, whyUnanswered(end));
    return calls;
}

QList<FakeRtmpServer::Call> FakeRtmpServer::callsBeforeMarkerOrClose(int session, CallerLine caller)
{
    const auto [calls, end] = callsUntilMarker(session);
    // A close counts as a good end here, and the list then holds everything recorded up to it.
    if (end != MarkerEnd::Answered && end != MarkerEnd::Closed)
        TestFailure::report(caller, whyUnanswered(end));
    return calls;
}

const char* FakeRtmpServer::whyUnanswered(MarkerEnd end)
{
    switch (end) {
    case MarkerEnd::Closed:
        return "the RTMP order marker got no answer: the link closed before it "
               "(an act that may close the link asks callsBeforeMarkerOrClose)";
    case MarkerEnd::Silent:
        return "the RTMP order marker got no answer on a link still up";
    case MarkerEnd::NoSession:
        return "the RTMP order marker was asked of a session this server never had";
    case MarkerEnd::Answered:
        break;
    }
    return "";
}

int FakeRtmpServer::connectionsBeforeMarker(CallerLine caller)
{
    return m_marker.connectionsBefore(port(), caller);
}
