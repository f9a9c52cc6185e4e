#include "room/RoomConnection.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTimer>

#include "app/Global.h"
#include "platform/Clock.h"

Q_LOGGING_CATEGORY(lcRoomConnection, "quorvel.room.connection")

RoomConnection::RoomConnection(QObject* parent)
    : QObject(parent)
    , m_codec(Global::MaxInflatedBytes)
    , m_slice(new QTimer(this))
{
    m_slice->setSingleShot(true);
    m_slice->setInterval(0);
    connect(m_slice, &QTimer::timeout, this, &RoomConnection::readSlice);
}

RoomConnection::~RoomConnection() { dropSocket(); }

void RoomConnection::open(const QString& host, quint16 port)
{
    dropSocket();
    m_codec.clear();
    m_socket = new QTcpSocket(this);
    // The socket takes from the system only what a few slices need: unbounded, it would copy a
    // whole burst into fresh memory at once, in one long turn of the event loop.
    m_socket->setReadBufferSize(ReadChunk);
    connect(m_socket, &QTcpSocket::connected, this, &RoomConnection::connectedToServer);
    connect(m_socket, &QTcpSocket::readyRead, this, &RoomConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &RoomConnection::onDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &RoomConnection::onError);
    m_socket->connectToHost(host, port);
}

void RoomConnection::close()
{
    dropSocket();
    m_codec.clear();
}

bool RoomConnection::connected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool RoomConnection::connecting() const
{
    return m_socket && (m_socket->state() == QAbstractSocket::HostLookupState ||
                        m_socket->state() == QAbstractSocket::ConnectingState);
}

RoomConnection::SendResult RoomConnection::send(const QString& jsonText)
{
    // A socket still connecting would buffer the bytes and send them ahead of the entry
    // request, so only a connected link takes a frame.
    if (!connected())
        return SendResult::NotConnected;
    const std::optional<QByteArray> frame = RoomFrameCodec::encode(jsonText);
    if (!frame) {
        qCWarning(lcRoomConnection) << "message too large for a frame, not sent";
        return SendResult::TooLarge;
    }
    const qint64 written = m_socket->write(*frame);
    if (written != frame->size())
        return SendResult::WriteFailed;
    m_socket->flush();
    return SendResult::Sent;
}

void RoomConnection::onReadyRead()
{
    QTcpSocket* socket = qobject_cast<QTcpSocket*>(sender());
    if (!socket || socket != m_socket)
        return;
    // The slices take the bytes from the socket as they need them; a slice already waiting (or
    // running, when a handler turned the event loop) takes these after the ones before them.
    if (!m_slice->isActive())
        readSlice();
}

void RoomConnection::receive(const QByteArray& bytes)
{
    m_codec.append(bytes);
    if (!m_slice->isActive())
        readSlice();
}

bool RoomConnection::slicePending() const { return m_slice->isActive(); }

void RoomConnection::scheduleSlice()
{
    m_slice->start();
}

void RoomConnection::readSlice()
{
    if (m_reading)
        return;
    m_reading = true;
    const quint64 generation = m_generation;
    const qint64 start = Clock::elapsedUs();
    int handed = 0;
    while (generation == m_generation) {
        if (handed >= FramesPerSlice || (handed > 0 && Clock::elapsedUs() - start >= SliceUs)) {
            scheduleSlice();
            break;
        }
        RoomFrameCodec::Result result = m_codec.next();
        // A bounded read, straight into the reader's buffer: it never holds much more than the
        // frames of one slice.
        if (result.status == RoomFrameCodec::Status::NeedMore && m_socket && m_socket->bytesAvailable() > 0 &&
            m_codec.appendFrom(*m_socket, ReadChunk) > 0)
            continue;
        if (result.status == RoomFrameCodec::Status::NeedMore) {
            if (m_pendingClose)
                report(*m_pendingClose);
            break;
        }
        ++handed;
        if (result.status == RoomFrameCodec::Status::Message) {
            emit messageReceived(result.json);
        } else if (result.status == RoomFrameCodec::Status::BadBody) {
            qCWarning(lcRoomConnection) << "dropped a frame whose body does not inflate";
            emit frameDropped();
        } else {
            qCWarning(lcRoomConnection) << "length field is not five digits; closing";
            report(CloseReason::BadStream);
            break;
        }
    }
    m_reading = false;
}

void RoomConnection::onDisconnected()
{
    if (sender() == m_socket)
        finish(CloseReason::ClosedByServer);
}

void RoomConnection::onError()
{
    if (sender() != m_socket)
        return;
    // The server's orderly close also raises RemoteHostClosedError; report it as a close.
    finish(m_socket->error() == QAbstractSocket::RemoteHostClosedError ? CloseReason::ClosedByServer
                                                                        : CloseReason::IoError);
}

// The server's close or a failure of the link: the frames that arrived before it are still handed
// out, then it is reported.
void RoomConnection::finish(CloseReason reason)
{
    if (!m_socket)
        return;
    m_codec.append(m_socket->readAll());
    releaseSocket();
    if (m_codec.buffered() > 0) {
        m_pendingClose = reason;
        if (!m_reading)
            scheduleSlice();
        return;
    }
    report(reason);
}

// The one reporting path: the socket goes first, so whatever the receiver does with the report
// (reconnect, leave) starts from a dropped link, and a second report cannot follow.
void RoomConnection::report(CloseReason reason)
{
    dropSocket();
    m_codec.clear();
    emit closed(reason);
}

void RoomConnection::dropSocket()
{
    ++m_generation;
    m_pendingClose.reset();
    // A slice of a link dropped belongs to nobody.
    m_slice->stop();
    releaseSocket();
}

void RoomConnection::releaseSocket()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
