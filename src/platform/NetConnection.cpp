#include "platform/NetConnection.h"

#include <limits>

#include <QElapsedTimer>
#include <QFuture>
#include <QPromise>
#include <QTcpSocket>
#include <QThreadPool>
#include <QTimer>

#include "platform/Amf0Reader.h"
#include "platform/Amf0Writer.h"
#include "platform/Loose.h"
#include "platform/NetStream.h"
#include "platform/RtmpChunkReader.h"
#include "platform/RtmpChunkWriter.h"
#include "platform/RtmpControl.h"
#include "platform/Timer.h"

namespace {

constexpr quint32 CommandChunkStream = 3;
constexpr double ConnectTransaction = 1;

AmfValue statusInfo(const QString& code, const AmfValue& application = AmfValue())
{
    const bool error = !code.endsWith(QLatin1String(".Success")) && !code.endsWith(QLatin1String(".Closed"));
    AmfValue info = AmfValue::object({{QStringLiteral("level"), AmfValue::string(error ? "error" : "status")},
                                      {QStringLiteral("code"), AmfValue::string(code)}});
    if (!application.isUndefined())
        info.setProperty(QStringLiteral("application"), application);
    return info;
}

} // namespace

NetConnection::NetConnection(QObject* parent)
    : QObject(parent)
    , m_timeout(new Timer(DefaultTimeoutMs, 1, this))
    , m_control(std::make_unique<RtmpControl>([this](const RtmpMessage& message) { sendMessage(message); }))
    , m_slice(new QTimer(this))
{
    QObject::connect(m_timeout, &Timer::timer, this, &NetConnection::onTimeout);
    m_slice->setSingleShot(true);
    m_slice->setInterval(0);
    QObject::connect(m_slice, &QTimer::timeout, this, &NetConnection::readSlice);
}

NetConnection::~NetConnection()
{
    // Nobody listens any more: end quietly.
    blockSignals(true);
    dropSocket();
}

void NetConnection::begin(const QString& url, const AmfList& arguments)
{
    // A new attempt ends whatever this object was doing, with its own status.
    if (m_state != State::Idle)
        finish(QStringLiteral("NetConnection.Connect.Closed"));

    ++m_generation;
    m_url = url;
    m_parsed = QUrl(url);
    m_connectArgs = arguments;
    m_state = State::Connecting;
    m_reader = std::make_unique<RtmpChunkReader>();
    m_writer = std::make_unique<RtmpChunkWriter>();
    m_control->reset();
    m_transaction = ConnectTransaction;
    m_timeout->setDelay(m_timeoutMs);
    m_timeout->reset();
    m_timeout->start();
}

void NetConnection::connect(const QString& url, const AmfList& arguments)
{
    begin(url, arguments);
    if (m_parsed.scheme() != QLatin1String("rtmp") || m_parsed.host().isEmpty()) {
        // Announced from the event loop, as a network failure would be.
        QMetaObject::invokeMethod(
            this, [this, generation = m_url] {
                if (m_state == State::Connecting && !m_link && m_url == generation)
                    finish(QStringLiteral("NetConnection.Connect.Failed"));
            },
            Qt::QueuedConnection);
        return;
    }
    m_socket = new QTcpSocket(this);
    // The socket takes from the system only what a few slices need: unbounded, it would gather a
    // whole burst at once, however fast the peer sends.
    m_socket->setReadBufferSize(ReadChunk);
    m_link = [socket = m_socket](const QByteArray& bytes) { socket->write(bytes); };
    QObject::connect(m_socket, &QTcpSocket::connected, this, &NetConnection::onConnected);
    QObject::connect(m_socket, &QTcpSocket::readyRead, this, &NetConnection::onReadyRead);
    QObject::connect(m_socket, &QTcpSocket::disconnected, this, &NetConnection::onSocketGone);
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, this, &NetConnection::onSocketGone);
    m_socket->connectToHost(m_parsed.host(), quint16(m_parsed.port(1935)));
}

void NetConnection::connectOver(const QString& url, Link link, const AmfList& arguments)
{
    begin(url, arguments);
    m_link = std::move(link);
    if (m_link)
        onConnected();
}

void NetConnection::close()
{
    if (m_state == State::Idle)
        return;
    finish(QStringLiteral("NetConnection.Connect.Closed"));
}

void NetConnection::dropSocket()
{
    ++m_generation;
    m_closePending = false;
    m_decoding = false;  // what it decodes belongs to the old stream
    // A slice of a stream that ended belongs to nobody.
    m_slice->stop();
    m_timeout->stop();
    m_link = nullptr;
    if (m_socket) {
        QTcpSocket* socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    for (const QPointer<NetStream>& stream : std::as_const(m_streams))
        if (stream)
            stream->connectionClosed();
    m_streams.clear();
    m_pending.clear();
}

void NetConnection::finish(const QString& code, const AmfValue& application)
{
    if (m_state == State::Idle)
        return;
    m_state = State::Idle;
    dropSocket();
    if (!code.isEmpty())
        emit netStatus(statusInfo(code, application));
}

void NetConnection::onTimeout()
{
    if (m_state != State::Idle && m_state != State::Connected)
        finish(QStringLiteral("NetConnection.Connect.Failed"));
}

void NetConnection::onSocketGone()
{
    if (m_closePending)
        return;  // both the close and its error come
    if (m_state == State::Connected && m_socket) {
        // The messages that arrived before the close are handed out first, then it is reported.
        QTcpSocket* socket = m_socket;
        take(socket->readAll());
        if (m_state != State::Connected)
            return;
        m_socket = nullptr;
        m_link = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        m_closePending = true;
        if (!m_dispatching)
            m_slice->start();
        return;
    }
    endNow();
}

void NetConnection::endNow()
{
    if (m_state == State::Connected)
        finish(QStringLiteral("NetConnection.Connect.Closed"));
    else
        finish(QStringLiteral("NetConnection.Connect.Failed"));
}

void NetConnection::onConnected()
{
    m_state = State::Handshaking;
    m_link(m_handshake.start());
}

void NetConnection::onReadyRead()
{
    // The slices take the bytes from the socket as they need them; a slice already waiting (or
    // running, when a handler turned the event loop) takes these after the ones before them.
    if (m_socket && !m_slice->isActive())
        readSlice();
}

void NetConnection::receive(const QByteArray& bytes)
{
    if (!m_link)
        return;
    take(bytes);
    if (!m_slice->isActive())
        readSlice();
}

bool NetConnection::slicePending() const
{
    return m_slice->isActive() || m_decoding;
}

void NetConnection::take(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    m_control->received(bytes.size());
    if (m_state == State::Handshaking) {
        readHandshake(bytes);
        return;
    }
    if (m_state == State::Idle)
        return;
    m_control->acknowledge();
    m_reader->feed(bytes);
}

void NetConnection::readHandshake(const QByteArray& bytes)
{
    QByteArray reply;
    QByteArray rest;
    const RtmpHandshake::Result result = m_handshake.feed(bytes, &reply, &rest);
    if (!reply.isEmpty())
        m_link(reply);
    if (result == RtmpHandshake::Result::Failed) {
        finish(QStringLiteral("NetConnection.Connect.Failed"));
        return;
    }
    if (result == RtmpHandshake::Result::NeedMore)
        return;
    m_state = State::Negotiating;
    sendConnect();
    if (!rest.isEmpty())
        m_reader->feed(rest);
}

void NetConnection::readSlice()
{
    if (m_dispatching || m_decoding)
        return;
    m_dispatching = true;
    const QPointer<NetConnection> alive(this);
    const quint64 generation = m_generation;
    // Real time, whatever clock the program's timers run on: it is the window that waits.
    QElapsedTimer slice;
    slice.start();
    int handed = 0;
    while (m_state != State::Idle && generation == m_generation) {
        if (handed >= MessagesPerSlice || (handed > 0 && slice.nsecsElapsed() / 1000 >= SliceUs)) {
            m_slice->start();
            break;
        }
        const auto message = m_reader->next();
        if (!message) {
            if (m_reader->failed()) {
                endNow();  // a malformed chunk ends the connection like a drop
                break;
            }
            // A bounded read, straight into the reader: it never holds much more than a slice needs.
            if (m_socket && m_socket->bytesAvailable() > 0) {
                take(m_socket->read(ReadChunk));
                continue;
            }
            if (m_closePending)
                finish(QStringLiteral("NetConnection.Connect.Closed"));
            break;
        }
        ++handed;
        const bool command = message->typeId == RtmpMessage::CommandAmf0 || message->typeId == RtmpMessage::CommandAmf3;
        if (command && message->payload.size() >= DecodeAsideBytes) {
            decodeAside(*message);
            break;
        }
        handleMessage(*message);
        if (!alive)
            return;  // a handler deleted the connection
    }
    m_dispatching = false;
}

void NetConnection::sendConnect()
{
    QString app = m_parsed.path();
    while (app.startsWith(QLatin1Char('/')))
        app.remove(0, 1);
    m_control->announceChunkSize(OutgoingChunkSize);
    m_writer->setChunkSize(OutgoingChunkSize);

    AmfValue record = AmfValue::object({
        {QStringLiteral("app"), AmfValue::string(app)},
        {QStringLiteral("flashVer"), AmfValue::string(QStringLiteral("LNX 20,0,0,0"))},
        {QStringLiteral("tcUrl"), AmfValue::string(m_url)},
        {QStringLiteral("fpad"), AmfValue::boolean(false)},
        {QStringLiteral("capabilities"), AmfValue::number(239)},
        {QStringLiteral("audioCodecs"), AmfValue::number(3575)},
        {QStringLiteral("videoCodecs"), AmfValue::number(252)},
        {QStringLiteral("videoFunction"), AmfValue::number(1)},
        {QStringLiteral("objectEncoding"), AmfValue::number(m_objectEncoding)},
    });
    // The connect message itself is always AMF0, whatever the encoding agreed in it.
    Amf0Writer writer;
    writer.write(AmfValue::string(QStringLiteral("connect")));
    writer.write(AmfValue::number(ConnectTransaction));
    writer.write(record);
    Amf0Writer args(m_objectEncoding == 3);
    for (const AmfValue& arg : m_connectArgs)
        args.write(arg);
    RtmpMessage message;
    message.chunkStreamId = CommandChunkStream;
    message.typeId = RtmpMessage::CommandAmf0;
    message.payload = writer.bytes() + args.bytes();
    sendMessage(message);
}

void NetConnection::sendMessage(RtmpMessage message)
{
    if (!m_link || m_state == State::Idle || m_state == State::Connecting || m_state == State::Handshaking)
        return;
    m_link(m_writer->write(message));
}

void NetConnection::sendCommand(quint32 streamId, quint32 chunkStreamId, const QString& name, double transaction,
                                const AmfList& arguments, bool amf3Arguments)
{
    const bool amf3 = m_objectEncoding == 3;
    Amf0Writer writer(amf3);
    writer.write(AmfValue::string(name));
    writer.write(AmfValue::number(transaction));
    writer.write(AmfValue::null());
    for (const AmfValue& arg : arguments) {
        if (amf3 && amf3Arguments)
            writer.writeSwitched(arg);
        else
            writer.write(arg);
    }
    RtmpMessage message;
    message.chunkStreamId = chunkStreamId;
    message.streamId = streamId;
    message.typeId = amf3 ? RtmpMessage::CommandAmf3 : RtmpMessage::CommandAmf0;
    message.payload = amf3 ? QByteArray(1, '\0') + writer.bytes() : writer.bytes();
    sendMessage(message);
}

void NetConnection::call(const QString& command, const std::optional<Responder>& responder, const AmfList& arguments)
{
    if (m_state != State::Connected)
        return;
    double transaction = 0;
    if (responder) {
        transaction = nextTransaction();
        expectResult(transaction, *responder);
    }
    // The runtime's default object encoding carries every argument of a call as an AMF3 value.
    sendCommand(0, CommandChunkStream, command, transaction, arguments, true);
}

void NetConnection::expectResult(double transaction, const Responder& responder)
{
    m_pending.insert(Loose::saturateToInt64(transaction), responder);
}

void NetConnection::attachStream(quint32 streamId, NetStream* stream)
{
    m_streams.insert(streamId, stream);
}

void NetConnection::detachStream(quint32 streamId)
{
    m_streams.remove(streamId);
}

void NetConnection::handleMessage(const RtmpMessage& message)
{
    switch (message.typeId) {
    case RtmpMessage::SetChunkSize:
    case RtmpMessage::Abort:
    case RtmpMessage::Acknowledgement:
    case RtmpMessage::UserControl:
    case RtmpMessage::WindowAckSize:
    case RtmpMessage::SetPeerBandwidth:
        if (!m_control->handle(message, *m_reader))
            endNow();
        return;
    case RtmpMessage::CommandAmf0:
    case RtmpMessage::CommandAmf3:
        handleCommand(message, decodeCommand(message));
        return;
    case RtmpMessage::Audio:
    case RtmpMessage::DataAmf0:
    case RtmpMessage::DataAmf3:
        if (m_state == State::Connected)
            if (NetStream* stream = m_streams.value(message.streamId))
                stream->receive(message);
        return;
    default:
        return;  // video and anything newer: not ours to play
    }
}

std::optional<AmfList> NetConnection::decodeCommand(const RtmpMessage& message)
{
    QByteArrayView body(message.payload);
    if (message.typeId == RtmpMessage::CommandAmf3) {
        if (body.isEmpty() || body.at(0) != 0)
            return std::nullopt;
        body = body.sliced(1);
    }
    auto values = Amf0Reader::decodeAll(body);
    if (!values || values->size() < 2 || values->at(0).type() != AmfValue::Type::String || !values->at(1).isNumeric())
        return std::nullopt;
    return values;
}

void NetConnection::decodeAside(const RtmpMessage& message)
{
    m_decoding = true;
    auto promise = std::make_shared<QPromise<std::optional<AmfList>>>();
    QFuture<std::optional<AmfList>> decoded = promise->future();
    // The values are built there and only read here once the future hands them over.
    QThreadPool::globalInstance()->start([promise, message] {
        promise->start();
        promise->addResult(decodeCommand(message));
        promise->finish();
    });
    // Not run when this connection is gone by then. A decode that ends before this is attached
    // would run its continuation at once, inside the slice that found the call: the call is
    // handed out at a turn of the loop of its own all the same, as a later one would be.
    decoded.then(this, [this, message, generation = m_generation](const std::optional<AmfList>& values) {
        QMetaObject::invokeMethod(
            this, [this, message, generation, values] { handleDecoded(message, generation, values); },
            Qt::QueuedConnection);
    });
}

void NetConnection::handleDecoded(const RtmpMessage& message, quint64 generation, const std::optional<AmfList>& values)
{
    if (generation != m_generation)
        return;  // closed or reconnected meanwhile: the old stream's message is nobody's
    m_decoding = false;
    const QPointer<NetConnection> alive(this);
    m_dispatching = true;  // a handler that turns the event loop starts no slice inside this one
    handleCommand(message, values);
    if (!alive)
        return;
    m_dispatching = false;
    if (generation == m_generation)
        m_slice->start();
}

void NetConnection::handleCommand(const RtmpMessage& message, const std::optional<AmfList>& values)
{
    if (!values) {
        endNow();  // a malformed command closes the connection cleanly
        return;
    }
    const QString name = values->at(0).toString();
    const double transaction = values->at(1).toNumber();
    AmfList args(values->begin() + qMin<qsizetype>(3, qsizetype(values->size())), values->end());

    if (m_state == State::Negotiating) {
        if (transaction != ConnectTransaction || (name != QLatin1String("_result") && name != QLatin1String("_error")))
            return;  // nothing but the answer to connect counts before it
        const AmfValue info = args.empty() ? AmfValue() : args.back();
        if (name == QLatin1String("_result")) {
            m_state = State::Connected;
            m_timeout->stop();
            emit netStatus(statusInfo(QStringLiteral("NetConnection.Connect.Success")));
        } else {
            finish(QStringLiteral("NetConnection.Connect.Rejected"), info.property(QStringLiteral("application")));
        }
        return;
    }
    if (m_state != State::Connected)
        return;
    if (name == QLatin1String("_result") || name == QLatin1String("_error")) {
        // Our transaction numbers are small whole numbers; a fraction, NaN or 1e300 answers none.
        const std::optional<qint64> number = Loose::exactInteger(transaction, 1, std::numeric_limits<qint64>::max());
        const auto it = number ? m_pending.find(*number) : m_pending.end();
        if (it == m_pending.end())
            return;
        const Responder responder = it.value();
        m_pending.erase(it);
        const AmfValue value = args.empty() ? AmfValue::null() : args.front();
        if (name == QLatin1String("_result"))
            responder.onResult(value);
        else
            responder.onStatus(value);
        return;
    }
    if (name == QLatin1String("onStatus") && message.streamId != 0) {
        if (NetStream* stream = m_streams.value(message.streamId))
            stream->receiveStatus(args.empty() ? AmfValue() : args.front());
        return;
    }
    if (name == QLatin1String("close") && message.streamId == 0) {
        finish(QStringLiteral("NetConnection.Connect.Closed"));
        return;
    }
    handleCall(message.streamId, name, transaction, args);
}

void NetConnection::handleCall(quint32 streamId, const QString& name, double transaction, const AmfList& args)
{
    if (streamId != 0) {
        if (NetStream* stream = m_streams.value(streamId))
            stream->receiveCall(name, args);
        return;
    }
    // A call the service waits on gets an empty answer, whether or not we offer the method.
    if (transaction > 0)
        sendCommand(0, CommandChunkStream, QStringLiteral("_result"), transaction, {AmfValue::null()});
    if (!m_client.invoke || !m_client.methods.contains(name))
        return;
    m_client.invoke(name, args);
}
