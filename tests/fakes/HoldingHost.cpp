#include "HoldingHost.h"

#include <algorithm>

#include <QTcpSocket>

#include "platform/UrlLoader.h"

HoldingHost::HoldingHost(QObject* parent)
    : QTcpServer(parent)
{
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

void HoldingHost::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QTcpSocket::readyRead, socket, [socket] {
        socket->readAll();
        socket->setProperty("asked", true);
    });
    m_sockets << socket;
}
