/*
 * Accepts loopback connections and notes on each socket, as dynamic properties, whether a request
 * is waiting and for which target. Requests stay unanswered until answerHeld() replies or a
 * release aborts the connection. Closed sockets stay in m_sockets, which keeps the order of
 * arrival and lets accepted() count them.
 */
#include "HoldingHost.h"

#include <algorithm>

#include <QTcpSocket>

#include "platform/UrlLoader.h"

HoldingHost::HoldingHost(QObject* parent)
    : QTcpServer(parent)
{
    // No port is given, so the system picks a free one, which url() reads back.
    listen(QHostAddress::LocalHost);
}

QString HoldingHost::url(int n) const
{
    return QStringLiteral("http://127.0.0.1:%1/held?n=%2").arg(serverPort()).arg(n);
}

void HoldingHost::takePictureLane()
{
    for (int i = 0; i < UrlLoader::PicturesAtOnce; ++i)
        (new UrlLoader(this, UrlLoader::Lane::Picture))->load(url(i));
}

int HoldingHost::held() const
{
    return int(std::count_if(m_sockets.begin(), m_sockets.end(), [](QTcpSocket* s) { return s->property("asked").toBool(); }));
}

int HoldingHost::open() const
{
    return int(std::count_if(m_sockets.begin(), m_sockets.end(),
                             [](QTcpSocket* s) { return s->state() == QAbstractSocket::ConnectedState; }));
}

void HoldingHost::releaseOne()
{
    // Sockets closed earlier are skipped, so repeated calls release the connections in the order
    // they were accepted.
    const auto it = std::find_if(m_sockets.begin(), m_sockets.end(),
                                 [](QTcpSocket* s) { return s->state() == QAbstractSocket::ConnectedState; });
    if (it != m_sockets.end())
        (*it)->abort();
}

void HoldingHost::release()
{
    for (QTcpSocket* socket : std::as_const(m_sockets))
        socket->abort();
}

void HoldingHost::answerHeld()
{
    for (QTcpSocket* socket : std::as_const(m_sockets)) {
        if (!socket->property("asked").toBool())
            continue;
        const QByteArray target = socket->property("target").toByteArray();
        // The length must match the body exactly, since the connection stays open: "/held?n=3" is
        // sent with Content-Length 9.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(target.size())
                      + "\r\nConnection: keep-alive\r\n\r\n" + target);
        // Clearing the flag stops a second answerHeld() from answering twice; the next request
        // sets it again.
        socket->setProperty("asked", false);
    }
}

void HoldingHost::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        // One request at a time on a connection, as the client sends them: its line names the target.
        const QList<QByteArray> line = socket->readAll().split('\n').first().split(' ');
        // "GET /held?n=3 HTTP/1.1" gives "/held?n=3"; a line without a second word gives an empty
        // target.
        socket->setProperty("target", line.value(1));
        socket->setProperty("asked", true);
    });
    m_sockets << socket;
}
