#include "room/RoomConnection.h"

#include <QLoggingCategory>
#include <QTcpSocket>

#include "app/Global.h"

Q_LOGGING_CATEGORY(lcRoomConnection, "quorvel.room.connection")

RoomConnection::RoomConnection(QObject* parent)
    : QObject(parent)
    , m_codec(Global::MaxInflatedBytes)
{
}

RoomConnection::~RoomConnection() { dropSocket(); }

void RoomConnection::open(const QString& host, quint16 port)
{
    dropSocket();
    m_codec.clear();
    m_socket = new QTcpSocket(this);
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
    receive(socket->readAll());
}

void RoomConnection::receive(const QByteArray& bytes)
{
    const quint64 generation = m_generation;
    m_codec.append(bytes);
    while (generation == m_generation) {
        RoomFrameCodec::Result result = m_codec.next();
        switch (result.status) {
        case RoomFrameCodec::Status::NeedMore:
            return;
        case RoomFrameCodec::Status::Message:
            emit messageReceived(result.json);
            break;
        case RoomFrameCodec::Status::BadBody:
            qCWarning(lcRoomConnection) << "dropped a frame whose body does not inflate";
            emit frameDropped();
            break;
        case RoomFrameCodec::Status::BadLength:
            qCWarning(lcRoomConnection) << "length field is not five digits; closing";
            finish(CloseReason::BadStream);
            return;
        }
    }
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

// The one closing path: the socket goes first, so whatever the receiver does with the
// report (reconnect, leave) starts from a dropped link, and a second report cannot follow.
void RoomConnection::finish(CloseReason reason)
{
    if (!m_socket)
        return;
    dropSocket();
    m_codec.clear();
    emit closed(reason);
}

void RoomConnection::dropSocket()
{
    ++m_generation;
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
