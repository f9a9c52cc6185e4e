#pragma once

#include <functional>
#include "TestFailure.h"

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

// One request as it arrived: the request line byte for byte, and its target split the simple
// way (nothing decoded).
struct FakeRequest {
    QByteArray line;
    QByteArray target;
    QByteArray path;
    // Raw query values by name, as sent; the first of a repeated name wins.
    QByteArray query(const QByteArray& name) const;
};

struct FakeReply {
    // Brace lists name the leading fields only; the constructor fills the rest.
    FakeReply(int status = 200, QByteArray body = {}, QByteArray contentType = "text/plain; charset=utf-8",
              QByteArray location = {})
        : status(status)
        , body(std::move(body))
        , contentType(std::move(contentType))
        , location(std::move(location))
    {
    }

    int status;
    QByteArray body;
    QByteArray contentType;
    QByteArray location; // sent as the Location header when not empty (redirects)
};

// A small HTTP/1.1 server over loopback, plain or TLS, that answers each request from a handler
// and records every request line.
class FakeHttpServer : public QTcpServer {
    Q_OBJECT
public:
    using Handler = std::function<FakeReply(const FakeRequest&)>;

    explicit FakeHttpServer(QObject* parent = nullptr);

    // TLS with the given certificate and key (PEM files), and plain HTTP on the same port for a
    // client that does not open with a TLS handshake; plain HTTP only when both are empty.
    bool start(const QString& certFile = QString(), const QString& keyFile = QString(), quint16 port = 0);
    QString hostAndPort() const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const Handler& handler() const { return m_handler; }
    const QList<QByteArray>& requestLines() const { return m_lines; }
    // Keeps each connection open for the client's next request, as web hosts do, rather than
    // closing it after one reply.
    void setKeepAlive(bool keep) { m_keepAlive = keep; }
    // Connections accepted so far: how many the client opened (and, over TLS, handshakes made).
    int connectionsAccepted() const { return m_connections; }
    // The request lines that came before an order marker, for proving that an act asked
    // nothing: the test makes two marker requests in turn through the client's own loader
    // (UrlLoader), over TLS when the server speaks it (the client trusts the server's CA by
    // then), and waits for each reply. The client has read the replies served before the
    // first marker by the time it reads the first marker's reply, so whatever it asked while
    // handling them, or in the act, went out before the second marker and is listed. Markers
    // are not recorded. A marker that never came proves nothing, so it fails the running test
    // at the caller's line.
    QList<QByteArray> requestsBeforeMarker(CallerLine caller = CallerLine::here());
    // The same order for a host where nothing listens: returns once a marker request made now
    // to `hostAndPort` has failed in the client, by when the failures of requests made before it
    // have been handed over too. False when the marker got an answer or none came.
    static bool refusedMarker(const QString& hostAndPort);

signals:
    void requestReceived(const FakeRequest& request);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    // Takes over an accepted connection, speaking TLS or plain HTTP on it.
    void accept(qintptr descriptor, bool tls);
    void serve(QTcpSocket* socket);

    Handler m_handler;
    QList<QByteArray> m_lines;
    QSslCertificate m_cert;
    QSslKey m_key;
    bool m_tls = false;
    bool m_keepAlive = false;
    int m_connections = 0;
    QByteArray m_markerPath;
    qsizetype m_linesBeforeMarker = -1;
    int m_markers = 0;
};
