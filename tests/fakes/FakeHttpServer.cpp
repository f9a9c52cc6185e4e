/*
 * Serves HTTP over loopback for tests and records what was asked. Each connection goes from
 * incomingConnection(), which on a TLS server first peeks at a byte to tell TLS from plain, to
 * accept(), which sets up the socket, and then to serve() as data arrives. serve() gathers a
 * request head, logs its line, emits the signal, asks the handler and writes the reply. The marker
 * methods send requests of their own through UrlLoader to place other requests in time.
 */
#include "FakeHttpServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QSocketNotifier>
#include <QSslSocket>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

#include "TestFailure.h"
#include "platform/UrlLoader.h"

QByteArray FakeRequest::query(const QByteArray& name) const
{
    const qsizetype mark = target.indexOf('?');
    if (mark < 0)
        return QByteArray();
    // Only the first equals sign splits a pair, so "k=a=b" gives "a=b". An absent name and an
    // empty value both give an empty array.
    for (const QByteArray& pair : target.mid(mark + 1).split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq >= 0 && pair.left(eq) == name)
            return pair.mid(eq + 1);
    }
    return QByteArray();
}

FakeHttpServer::FakeHttpServer(QObject* parent)
    : QTcpServer(parent)
{
}

bool FakeHttpServer::start(const QString& certFile, const QString& keyFile, quint16 port)
{
    if (!certFile.isEmpty()) {
        QFile cert(certFile), key(keyFile);
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            return false;
        m_cert = QSslCertificate(&cert, QSsl::Pem);
        // The key is read as an elliptic-curve key; a PEM file with an RSA key gives a null key,
        // and start() fails before it listens.
        m_key = QSslKey(&key, QSsl::Ec, QSsl::Pem);
        m_tls = !m_cert.isNull() && !m_key.isNull();
        if (!m_tls)
            return false;
    }
    return listen(QHostAddress::LocalHost, port);
}

QString FakeHttpServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

void FakeHttpServer::incomingConnection(qintptr descriptor)
{
    ++m_connections;
    if (!m_tls) {
        accept(descriptor, false);
        return;
    }
    // The web host also answers plain HTTP on its port (the avatar shop's pictures): a client
    // that speaks TLS opens with a handshake record, whose first byte is 0x16. Peek at it before
    // the socket is taken over, so no byte is lost to the wrong mode.
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier, descriptor] {
        unsigned char first = 0;
        const ssize_t got = ::recv(int(descriptor), &first, 1, MSG_PEEK);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // Stop watching before a socket or close() takes the descriptor, or the notifier would
        // still watch it. deleteLater() is needed because this runs inside the notifier's own
        // signal.
        notifier->setEnabled(false);
        notifier->deleteLater();
        // Zero means the client closed without sending a byte. No socket owns the descriptor yet,
        // so it must be closed by hand here.
        if (got <= 0) {
            ::close(int(descriptor));
            return;
        }
        accept(descriptor, first == 0x16);
    });
}

void FakeHttpServer::accept(qintptr descriptor, bool tls)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket] { serve(socket); });
    if (tls) {
        socket->setLocalCertificate(m_cert);
        socket->setPrivateKey(m_key);
        // A client that refuses our certificate just goes away.
        connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
        socket->startServerEncryption();
    }
}

void FakeHttpServer::serve(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // The head may arrive in pieces; keep what came on the socket until the blank line shows
        // up. A head that reaches 65536 bytes without one is thrown away.
        socket->setProperty("buffer", buffer.size() < 65536 ? buffer : QByteArray());
        return;
    }
    socket->setProperty("buffer", QByteArray());
    FakeRequest request;
    request.line = buffer.left(buffer.indexOf("\r\n"));
    const QList<QByteArray> words = request.line.split(' ');
    // For "GET /a?uk=1 HTTP/1.1" the target is "/a?uk=1" and the path "/a". value() gives an empty
    // target for a line without spaces, where at() would assert.
    request.target = words.value(1);
    request.path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size() : request.target.indexOf('?'));
    const bool marker = !m_markerPath.isEmpty() && request.path == m_markerPath;
    if (marker) {
        m_linesBeforeMarker = m_lines.size();
    } else {
        m_lines.append(request.line);
        emit requestReceived(request);
    }

    const FakeReply reply = marker ? FakeReply{200, "marker"} : m_handler ? m_handler(request) : FakeReply{404, "not found"};
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status < 400 ? " OK" : " Error")
        + "\r\nContent-Type: " + reply.contentType
        + (reply.location.isEmpty() ? QByteArray() : "\r\nLocation: " + reply.location)
        + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
        + (m_keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n") + reply.body;
    socket->write(response);
    // A client sends its next request on a kept connection only once this reply is read.
    if (!m_keepAlive)
        socket->disconnectFromHost();
}

QList<QByteArray> FakeHttpServer::requestsBeforeMarker(CallerLine caller)
{
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::processEvents();
        // A new number each time keeps a marker left over from an earlier round from counting for
        // this one.
        m_markerPath = "/order-marker-" + QByteArray::number(++m_markers);
        // -1 means not seen, as 0 is a real count: no request came before the marker.
        m_linesBeforeMarker = -1;
        UrlLoader loader;
        QEventLoop loop;
        connect(&loader, &UrlLoader::complete, &loop, &QEventLoop::quit);
        connect(&loader, &UrlLoader::ioError, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // The way the client's own requests come (TLS when the server speaks it), so that the
        // marker is never faster than they are: a plain request would overtake a TLS handshake.
        loader.load(QString::fromLatin1(m_tls ? "https://" : "http://") + hostAndPort()
                    + QString::fromLatin1(m_markerPath));
        loop.exec();
        m_markerPath.clear();
        if (m_linesBeforeMarker < 0) {
            TestFailure::report(caller, "the web order marker request never came to the server");
            return m_lines;
        }
    }
    // The second round's count applies. If 3 lines came before the first marker and 1 more before
    // the second, 4 are returned; anything later is left out.
    return m_lines.mid(0, m_linesBeforeMarker);
}

bool FakeHttpServer::refusedMarker(const QString& hostAndPort)
{
    QCoreApplication::processEvents();
    UrlLoader loader;
    bool failed = false;
    QEventLoop loop;
    connect(&loader, &UrlLoader::complete, &loop, &QEventLoop::quit);
    connect(&loader, &UrlLoader::ioError, &loop, [&] {
        // Only an error sets this, so an answer and the 20-second timeout both return false.
        failed = true;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loader.load(QStringLiteral("http://%1/order-marker").arg(hostAndPort));
    loop.exec();
    return failed;
}
