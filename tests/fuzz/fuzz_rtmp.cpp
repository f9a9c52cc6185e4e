// The RTMP chunk stream a peer sends once the handshake is done, read by a real NetConnection:
// reassembly, aggregates, the control messages, the answer to connect, `_result` and `_error`
// of calls and of createStream, `onStatus` for streams, the peer's calls, and audio, which is
// decoded as playback decodes it. The connection runs over a link of the fuzzer's, not a socket.
//
// The first byte chooses how the rest is read (FuzzSession.h): whether the peer first accepts
// the connect, and the size of the pieces the rest comes in. As soon as the connection is up,
// the client opens a stream to play, one to publish, and makes one call that waits for an
// answer: transactions 2, 3 and 4.
#include <QCoreApplication>

#include "FuzzSession.h"
#include "platform/NetStream.h"
#include "platform/Responder.h"
#include "platform/SpeexCodec.h"

namespace {

// What the client does with the values it is handed: looks at them, as its users would.
void touch(const AmfValue& value)
{
    value.property(QStringLiteral("code")).toString();
    value.toNumber();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Time moves only when told: the connect time-out never fires on its own.
    ManualClock clock;
    SpeexDecoder decoder;
    qsizetype written = 0;
    QObject owner;
    NetConnection* connection = new NetConnection(&owner);

    const auto streamsAndCall = [&](const AmfValue& info) {
        if (info.property(QStringLiteral("code")).toString() != QLatin1String("NetConnection.Connect.Success"))
            return;
        NetStream* playing = new NetStream(connection, &owner);
        QObject::connect(playing, &NetStream::audioReceived, &owner,
                         [&decoder](const QByteArray& payload, quint32) { decoder.decodePacket(payload); });
        QObject::connect(playing, &NetStream::netStatus, &owner, touch);
        playing->setClient(RemoteCallee{{QStringLiteral("onMetaData")}, [](const QString&, const AmfList& args) {
                                            for (const AmfValue& arg : args)
                                                touch(arg);
                                        }});
        playing->play(QStringLiteral("voice"));
        NetStream* publishing = new NetStream(connection, &owner);
        QObject::connect(publishing, &NetStream::netStatus, &owner, touch);
        publishing->publish(QStringLiteral("me"));
        connection->call(QStringLiteral("echo"), Responder(touch, touch), {AmfValue::string(QStringLiteral("x"))});
    };
    QObject::connect(connection, &NetConnection::netStatus, &owner, streamsAndCall);
    connection->setClient(RemoteCallee{{QStringLiteral("onMessage"), QStringLiteral("close")},
                                       [](const QString&, const AmfList& args) {
                                           for (const AmfValue& arg : args)
                                               touch(arg);
                                       }});
    // What the client writes is counted, not kept: the answers it sends are not under test here.
    feedSession(connection, QStringLiteral("rtmp://127.0.0.1/quorvelvideo/1"),
                [&written](const QByteArray& bytes) { written += bytes.size(); }, clock, data, size);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
