/*
 * Turns the byte stream of each client socket into frames, records them, and answers through the
 * newest socket. Bytes gather in a buffer per socket until a whole frame is there; the frame is
 * then decoded, stored and passed to handle(), which announces it and replies from the script or,
 * with no script left, from a handler. The waiting methods run a local event loop on the same
 * signals, so they need the frame stored before it is announced.
 */
#include "FakeRoomServer.h"

#include <optional>

#include <zlib.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>

#include "TestFailure.h"

namespace {

// Gives the inflated bytes when the stream is complete and nothing follows it; cut, damaged or
// empty input gives nullopt. Output stops growing at 16 MiB, and a stream that has not ended by
// then counts as failed.
std::optional<QByteArray> inflateAll(const QByteArray& stream)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = static_cast<uInt>(stream.size());
    QByteArray out;
    char chunk[8192];
    int code = Z_OK;
    while (code == Z_OK && out.size() < (16 << 20)) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        code = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - z.avail_out));
        // Input used up with room left in the chunk means the stream is cut short. A full chunk
        // may still have output waiting inside zlib, so that case goes round again.
        if (code == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            break;
    }
    const bool whole = code == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole)
        return std::nullopt;
    return out;
}

} // namespace

FakeRoomServer::FakeRoomServer(QObject* parent)
    : QTcpServer(parent)
{
}

bool FakeRoomServer::start(quint16 port) { return listen(QHostAddress::LocalHost, port); }

QByteArray FakeRoomServer::zlib(const QByteArray& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    // compress() overwrites size, which came in as the worst-case bound, with the length really
    // used; the truncate below depends on that.
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
             static_cast<uLong>(bytes.size()));
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

QByteArray FakeRoomServer::frameOfBody(const QByteArray& body)
{
    // The count is taken over the whole body, extra byte included: a 20-byte stream plus its extra
    // byte gives "00021". Five digits cover bodies up to 99999 bytes.
    return QByteArray::number(body.size()).rightJustified(5, '0') + body;
}

QByteArray FakeRoomServer::frameOfText(const QByteArray& jsonText, char extra)
{
    return frameOfBody(zlib(jsonText) + extra);
}

QByteArray FakeRoomServer::frame(const QString& command, const QJsonValue& data, char extra)
{
    QJsonObject message{{QStringLiteral("command"), command}, {QStringLiteral("data"), data}};
    return frameOfText(QJsonDocument(message).toJson(QJsonDocument::Compact), extra);
}

void FakeRoomServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // This has to come before the count and before m_client is set, or a marker connection would
    // be counted and would take over the replies.
    if (m_marker.take(socket, m_connections))
        return;
    ++m_connections;
    m_client = socket;
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // What came before the close is the client's too.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
        m_buffers.remove(socket);
        socket->deleteLater();
        emit clientDisconnected();
    });
    emit clientConnected();
}

void FakeRoomServer::readFrom(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    while (buffer.size() >= 5) {
        bool ok = false;
        const int length = buffer.left(5).toInt(&ok);
        // The sign needs its own check because "-0001" parses well, as -1. After a bad field there
        // is no telling where the next frame starts, so the rest of the buffer is dropped.
        if (!ok || length < 0) {
            m_errors << QStringLiteral("client sent a bad length field");
            buffer.clear();
            return;
        }
        if (buffer.size() < 5 + length)
            return;
        FakeRoomFrame frame;
        frame.raw = buffer.left(5 + length);
        frame.declaredLength = length;
        buffer.remove(0, 5 + length);
        const QByteArray body = frame.raw.mid(5);
        // A length of "00000" is still recorded and handled, as a frame with an empty command.
        if (!body.isEmpty()) {
            frame.extraByte = body.back();
            if (auto json = inflateAll(body.chopped(1))) {
                frame.inflated = true;
                frame.json = *json;
                frame.message = QJsonDocument::fromJson(*json).object();
            }
        }
        // Stored before handle() emits frameReceived, because commandsBefore looks for its marker
        // in m_received when that signal fires.
        m_received.append(frame);
        handle(frame);
    }
}

void FakeRoomServer::handle(const FakeRoomFrame& frame)
{
    emit frameReceived(frame);
    const QString command = frame.command();
    // While steps remain, handlers are not consulted. A wrong command is noted as an error but
    // still uses up the step and gets its replies, so the exchange goes on.
    if (!m_script.isEmpty()) {
        const Step step = m_script.takeFirst();
        if (step.expect != command)
            m_errors << QStringLiteral("expected %1, got %2").arg(step.expect, command);
        for (const QByteArray& reply : step.replies)
            sendRaw(reply);
        return;
    }
    const auto handler = m_handlers.constFind(command);
    if (handler != m_handlers.constEnd())
        (*handler)(frame);
}

void FakeRoomServer::sendRaw(const QByteArray& bytes)
{
    if (!m_client)
        return;
    m_client->write(bytes);
    m_client->flush();
}

void FakeRoomServer::closeClient()
{
    if (m_client)
        m_client->disconnectFromHost();
}

bool FakeRoomServer::hasClient() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }

void FakeRoomServer::on(const QString& command, Handler handler) { m_handlers.insert(command, std::move(handler)); }

void FakeRoomServer::script(const QList<Step>& steps) { m_script = steps; }

QStringList FakeRoomServer::commands() const
{
    QStringList names;
    for (const FakeRoomFrame& frame : m_received)
        names << frame.command();
    return names;
}

QStringList FakeRoomServer::commandsBefore(const QString& marker, CallerLine caller)
{
    const auto markerAt = [&] {
        for (qsizetype i = 0; i < m_received.size(); ++i) {
            if (m_received.at(i).command() == marker)
                return i;
        }
        return qsizetype(-1);
    };
    if (markerAt() < 0)
        waitFor(&FakeRoomServer::frameReceived, [&] { return markerAt() >= 0 || !hasClient(); });
    const qsizetype at = markerAt();
    if (at < 0) {
        TestFailure::report(caller, hasClient() ? "the room order marker never came on a link still up"
                                                : "the room order marker never came: the link closed before it "
                                                  "(an act that closes the link asks commandsUntilClosed)");
        return commands();
    }
    const QStringList names = commands().mid(0, at);
    // Just the marker goes. With A, M, B received and M as marker, the result is A, and A and B
    // stay recorded for later calls.
    m_received.removeAt(at);
    return names;
}

QStringList FakeRoomServer::commandsUntilClosed(CallerLine caller)
{
    if (hasClient())
        waitFor(&FakeRoomServer::clientDisconnected, [&] { return !hasClient(); });
    if (hasClient())
        TestFailure::report(caller, "the room link was expected closed but stays open");
    return commands();
}

// Tests done() on the signal and not on entry, so callers check their condition first. A timeout
// returns like a success, which is why they check again afterwards. The timer and the connection
// belong to the local loop and end with it.
template <class Signal, class Done>
void FakeRoomServer::waitFor(Signal signal, Done done)
{
    // Generous: this waits only for what must come, and a sanitizer build on a busy machine is slow.
    QEventLoop loop;
    QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
    connect(this, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
}

int FakeRoomServer::connectionsBeforeMarker(CallerLine caller)
{
    return m_marker.connectionsBefore(port(), caller);
}
