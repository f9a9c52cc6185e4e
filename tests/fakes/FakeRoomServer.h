#pragma once

#include <functional>
#include "TestFailure.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include "ConnectionMarker.h"

class QTcpSocket;

// One frame the client sent, as it arrived and as decoded.
struct FakeRoomFrame {
    QByteArray raw;        // the five digits and the body, byte for byte
    int declaredLength = 0;
    char extraByte = 0;    // the byte after the zlib stream
    bool inflated = false; // the body without its last byte is a whole zlib stream
    QByteArray json;       // the inflated text
    QJsonObject message;   // parsed, when it is a JSON object
    QString command() const { return message.value(QStringLiteral("command")).toString(); }
};

// A room server on loopback speaking the room protocol: five ASCII digits of length, then a
// zlib stream of JSON followed by one extra byte that the length counts, both ways. It records
// every client frame, answers commands from handlers, and plays scripts of "expect this
// command, then send these frames". Everything is sent to the most recent client.
class FakeRoomServer : public QTcpServer {
    Q_OBJECT
public:
    explicit FakeRoomServer(QObject* parent = nullptr);

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool start(quint16 port = 0);
    quint16 port() const { return serverPort(); }

    // Frames as the server writes them; `extra` is the byte after the zlib stream.
    static QByteArray frame(const QString& command, const QJsonValue& data, char extra = '\0');
    static QByteArray frameOfText(const QByteArray& jsonText, char extra = '\0');
    static QByteArray frameOfBody(const QByteArray& body);
    static QByteArray zlib(const QByteArray& bytes);

    void sendRaw(const QByteArray& bytes);
    void send(const QString& command, const QJsonValue& data) { sendRaw(frame(command, data)); }
    // Closes the current client's connection from the server's side.
    void closeClient();
    bool hasClient() const;

    using Handler = std::function<void(const FakeRoomFrame& frame)>;
    void on(const QString& command, Handler handler);

    struct Step {
        QString expect;
        QList<QByteArray> replies;
    };
    void script(const QList<Step>& steps);
    bool scriptDone() const { return m_script.isEmpty(); }
    QStringList scriptErrors() const { return m_errors; }

    const QList<FakeRoomFrame>& received() const { return m_received; }
    QStringList commands() const;
    int connections() const { return m_connections; }
    void clearReceived() { m_received.clear(); }
    // What the client sent before its next frame of `marker`. The link keeps the order of writes,
    // so a test that has the client write a marker after an act finds here all the act sent, and
    // no deadline decides what "never" means. The marker is taken out of what was received. Fails
    // the running test when the marker never comes: a check that nothing was sent proves nothing
    // then.
    QStringList commandsBefore(const QString& marker, CallerLine caller = CallerLine::here());
    // What the client sent on a link it has closed: all of it, once the server has read to the
    // close. Fails the running test when the link stays open.
    QStringList commandsUntilClosed(CallerLine caller = CallerLine::here());
    // The connections clients opened before a marker connection the test opens now: a client
    // starts its TCP connect on loopback at once and the server accepts in order, so a link the
    // act opened is counted. The marker is neither counted nor taken as the client. Fails the
    // running test when the marker never came.
    int connectionsBeforeMarker(CallerLine caller = CallerLine::here());

signals:
    void frameReceived(const FakeRoomFrame& frame);
    void clientConnected();
    void clientDisconnected();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    static constexpr int WaitMs = 60'000;
    template <class Signal, class Done>
    void waitFor(Signal signal, Done done);
    void readFrom(QTcpSocket* socket);
    void handle(const FakeRoomFrame& frame);

    QPointer<QTcpSocket> m_client;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, Handler> m_handlers;
    QList<Step> m_script;
    QStringList m_errors;
    QList<FakeRoomFrame> m_received;
    int m_connections = 0;
    ConnectionMarker m_marker;
};
