#include <limits>

#include <QtTest>
#include <QTcpServer>
#include <QThreadPool>

#include "FakeRtmpServer.h"
#include "RtmpAggregate.h"
#include "RtmpOpening.h"
#include "RtmpServiceCall.h"
#include "platform/ManualClock.h"
#include "platform/Amf0Writer.h"
#include "platform/NetConnection.h"
#include "platform/NetStream.h"
#include "platform/RtmpChunkWriter.h"

Q_DECLARE_METATYPE(AmfValue)

namespace {

QStringList codesOf(const QList<AmfValue>& infos)
{
    QStringList codes;
    for (const AmfValue& info : infos)
        codes << info.property("code").toString();
    return codes;
}

struct StatusLog {
    explicit StatusLog(NetConnection* c)
    {
        QObject::connect(c, &NetConnection::netStatus, c, [this](const AmfValue& info) { infos << info; });
    }
    QStringList codes() const { return codesOf(infos); }
    QList<AmfValue> infos;
};

// A fake service and one client connection to it, with the statuses the client announced.
struct Link {
    Link() : connection(new NetConnection(&owner)), log(connection) {}

    // Connects to `app` on the service and waits for the attempt's one status.
    bool connectAndWait(const QString& app = "app", const AmfList& arguments = {})
    {
        if (!server.listen())
            return false;
        connection->connect(server.url(app), arguments);
        return QTest::qWaitFor([this] { return !log.infos.isEmpty(); }) && log.infos.size() == 1;
    }

    FakeRtmpServer server;
    QObject owner;
    NetConnection* connection;
    StatusLog log;
};

// Runs out what a link may still report, before a check that it reported nothing more: its
// timers (the test's manual clock moves a minute on) and the socket events already on their way
// to it (a second link's whole handshake with another service is handled after them).
void runOut(ManualClock& clock)
{
    clock.advance(60000);
    FakeRtmpServer service;
    NetConnection marker(nullptr);
    StatusLog log(&marker);
    if (service.listen())
        marker.connect(service.url("order-marker"));
    QVERIFY(QTest::qWaitFor([&] { return !log.infos.isEmpty(); }));
}

AmfValue s(const char* text)
{
    return AmfValue::string(QString::fromUtf8(text));
}

// `bodies` as one aggregate message of AMF0 calls.
RtmpMessage aggregateOf(const QList<QByteArray>& bodies)
{
    QByteArray aggregate;
    for (const QByteArray& body : bodies)
        RtmpAggregate::appendPart(aggregate, RtmpMessage::CommandAmf0, body);
    return RtmpAggregate::message(aggregate);
}

} // namespace

class tst_NetConnection : public QObject {
    Q_OBJECT
private slots:
    void connectsWithArgumentsAndCalls()
    {
        Link link;
        FakeRtmpServer& server = link.server;
        NetConnection* connection = link.connection;
        server.setWindowAckSize(512);  // small, so the client must acknowledge
        server.setCallHandler("Post", [](int, const AmfList&) { return AmfValue::integer(-2); });
        QVERIFY(link.connectAndWait("dalabaserver", {s("yskucsgvjdf"), s("KEY-1"), s("10.0.0.9"), AmfValue::integer(42),
                                                     s("小明"), AmfValue::null()}));
        QCOMPARE(link.log.codes(), QStringList{"NetConnection.Connect.Success"});
        QVERIFY(connection->connected());

        const FakeRtmpServer::Session* session = server.session(server.lastSession());
        QVERIFY(session);
        QCOMPARE(session->app, QString("dalabaserver"));
        QCOMPARE(session->tcUrl, server.url("dalabaserver"));
        QCOMPARE(session->objectEncoding, 3.0);
        const AmfList expected{s("yskucsgvjdf"), s("KEY-1"), s("10.0.0.9"), AmfValue::number(42), s("小明"), AmfValue::null()};
        QVERIFY(session->connectArgs == expected);

        // A call with a responder gets its result; the record travels as AMF3.
        QList<AmfValue> results;
        const AmfValue post = AmfValue::object({{"user", s("小明")}, {"text", s("hi & <b>")}, {"type", AmfValue::integer(1)},
                                                {"target", s("")}});
        connection->call("Post", Responder([&](const AmfValue& v) { results << v; }), {post});
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results[0].toInt(), -2);
        const auto& calls = server.session(server.lastSession())->calls;
        QCOMPARE(calls.last().name, QString("Post"));
        QCOMPARE(calls.last().typeId, quint8(17));
        QVERIFY(calls.last().transaction > 0);
        QVERIFY(calls.last().args == AmfList{post});

        // A call without a responder asks for no answer.
        connection->call("ShangXian", std::nullopt, {AmfValue::integer(42), s("小明[手机]")});
        QTRY_COMPARE(server.session(server.lastSession())->calls.last().name, QString("ShangXian"));
        QCOMPARE(server.session(server.lastSession())->calls.last().transaction, 0.0);
        QVERIFY(server.session(server.lastSession())->calls.last().args == AmfList({AmfValue::integer(42), s("小明[手机]")}));

        // Enough bytes came in that the window was acknowledged.
        for (int i = 0; i < 20; ++i)
            server.callClient(server.lastSession(), "noise", {AmfValue::string(QString(60, 'x'))});
        QTRY_VERIFY(!server.session(server.lastSession())->acknowledgements.isEmpty());
        QCOMPARE(link.log.codes(), QStringList{"NetConnection.Connect.Success"});
    }

    void callArgumentsFollowTheObjectEncoding_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("body");  // the command message's body after name, transaction and null
        // AMF3: each argument behind its own switch marker, the ID as an AMF3 integer.
        QTest::newRow("AMF3") << 3 << QByteArray::fromHex("11042a" "110605" "6162" "110a0b01" "0374" "0401" "01");
        QTest::newRow("AMF0") << 0
                              << QByteArray::fromHex("004045000000000000" "020002" "6162" "030001" "74" "003ff0000000000000"
                                                     "000009");
    }
    void callArgumentsFollowTheObjectEncoding()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, body);
        Link link;
        link.connection->setObjectEncoding(encoding);
        QVERIFY(link.connectAndWait("dalabaserver"));
        link.connection->call("ShangXian", std::nullopt,
                              {AmfValue::integer(42), s("ab"), AmfValue::object({{"t", AmfValue::integer(1)}})});
        QTRY_COMPARE(link.server.session(link.server.lastSession())->calls.last().name, QString("ShangXian"));
        const QByteArray head = (encoding == 3 ? QByteArray(1, '\0') : QByteArray())
            + QByteArray::fromHex("0200095368616e675869616e" "000000000000000000" "05");
        QVERIFY2(link.server.session(link.server.lastSession())->received.endsWith(head + body),
                 link.server.session(link.server.lastSession())->received.right(48).toHex().constData());
        const FakeRtmpServer::Call& call = link.server.session(link.server.lastSession())->calls.last();
        QCOMPARE(call.args.at(0).type(), encoding == 3 ? AmfValue::Type::Integer : AmfValue::Type::Number);
    }

    void resultsWithNumbersNoCallCouldHaveAreIgnored_data()
    {
        QTest::addColumn<double>("transaction");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity();
        QTest::newRow("fraction") << 1.5;
    }
    void resultsWithNumbersNoCallCouldHaveAreIgnored()
    {
        Link link;
        link.server.setCallHandler("Slow", [](int, const AmfList&) { return std::optional<AmfValue>(); });
        QVERIFY(link.connectAndWait());
        QFETCH(double, transaction);
        int answered = 0;
        link.connection->call("Slow", Responder([&](const AmfValue&) { ++answered; }, [&](const AmfValue&) { ++answered; }),
                              {});
        QTRY_COMPARE(answered, 1);  // the fake's own _error for the call
        link.connection->call("Ping", Responder([&](const AmfValue&) { ++answered; }), {});
        Amf0Writer body;
        for (const AmfValue& v : {s("_result"), AmfValue::number(transaction), AmfValue::null(), s("x")})
            body.write(v);
        RtmpMessage message;
        message.chunkStreamId = 5;
        message.typeId = RtmpMessage::CommandAmf0;
        message.payload = body.bytes();
        RtmpChunkWriter writer;
        link.server.sendRaw(link.server.lastSession(), writer.write(message));
        link.server.callClient(link.server.lastSession(), "after", {});
        QTRY_VERIFY(link.server.session(link.server.lastSession())->calls.size() >= 3);
        // The client answers a ping after it has read what the service sent before it.
        link.server.callsBeforeMarker(link.server.lastSession());
        QCOMPARE(answered, 1);
        QVERIFY(link.connection->connected());
    }

    void streamIdsMustBeWholeNumbers_data()
    {
        QTest::addColumn<AmfValue>("id");
        QTest::addColumn<bool>("created");
        QTest::newRow("5") << AmfValue::number(5) << true;
        QTest::newRow("1e300") << AmfValue::number(1e300) << false;
        QTest::newRow("NaN") << AmfValue::number(std::numeric_limits<double>::quiet_NaN()) << false;
        QTest::newRow("2^32") << AmfValue::number(4294967296.0) << false;
        QTest::newRow("0") << AmfValue::number(0) << false;
    }
    void streamIdsMustBeWholeNumbers()
    {
        QFETCH(AmfValue, id);
        QFETCH(bool, created);
        Link link;
        link.server.setCallHandler("createStream", [id](int, const AmfList&) { return std::optional<AmfValue>(id); });
        QVERIFY(link.connectAndWait());
        NetStream stream(link.connection, nullptr);
        QTRY_VERIFY(!link.server.session(link.server.lastSession())->calls.isEmpty()
                    && link.server.session(link.server.lastSession())->calls.last().name == "createStream");
        if (created)
            QTRY_COMPARE(stream.streamId(), 5u);
        link.server.callsBeforeMarker(link.server.lastSession());  // the answer has been read
        QCOMPARE(stream.streamId(), created ? 5u : 0u);
    }

    void plainHandshake()
    {
        Link link;
        QVERIFY(link.connectAndWait());
        const auto* s = link.server.session(link.server.lastSession());
        const QByteArray sent = s->received;
        QVERIFY(sent.size() > 1 + 2 * 1536);
        QCOMPARE(sent.at(0), '\x03');                             // C0: version 3
        QCOMPARE(sent.mid(5, 4), QByteArray(4, '\0'));            // C1: zero field
        QCOMPARE(sent.mid(1 + 1536, 1536), s->s1);                // C2 echoes S1
        // Then the chunk size we send with, before connect.
        QCOMPARE(sent.mid(1 + 2 * 1536, 16).toHex(), QByteArray("020000000000040100000000") + "00001000");
    }

    // The same connection over a link that is not a socket: what it writes goes to the link at
    // once, what the peer sends comes in through receive, handshake and chunks in one piece.
    void runsOverALinkWithoutASocket()
    {
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        QByteArray written;
        connection->connectOver("rtmp://127.0.0.1/app", [&written](const QByteArray& bytes) { written += bytes; });
        QCOMPARE(written.size(), 1 + 1536);  // C0 and C1, before anything came in
        QCOMPARE(written.at(0), '\x03');

        const QByteArray s1(1536, '\x5a');
        const auto command = [](const char* name, double transaction, const AmfValue& value) {
            Amf0Writer amf;
            amf.write(AmfValue::string(name));
            amf.write(AmfValue::number(transaction));
            amf.write(AmfValue::null());
            amf.write(value);
            RtmpMessage message;
            message.chunkStreamId = 3;
            message.typeId = RtmpMessage::CommandAmf0;
            message.payload = amf.bytes();
            return message;
        };
        RtmpChunkWriter peer;
        connection->receive(QByteArray(1, '\x03') + s1 + QByteArray(1536, '\0') +
                            peer.write(command("_result", 1, AmfValue::object({{"code", s("NetConnection.Connect.Success")}}))));
        // Messages are handed out in slices of real time: on a busy machine a later turn has them.
        QTRY_COMPARE(log.codes(), QStringList{"NetConnection.Connect.Success"});
        QCOMPARE(written.mid(1 + 1536, 1536), s1);  // C2 echoes S1
        QVERIFY(written.contains("connect"));

        QStringList answers;
        connection->call("echo", Responder([&answers](const AmfValue& v) { answers << v.toString(); }));
        // The answer arrives a byte at a time, as a slow link would deliver it.
        const QByteArray answer = peer.write(command("_result", 2, s("pong")));
        for (char byte : answer)
            connection->receive(QByteArray(1, byte));
        QTRY_COMPARE(answers, QStringList{"pong"});

        connection->close();
        QCOMPARE(log.codes(), (QStringList{"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}));
        const qsizetype before = written.size();
        connection->receive(peer.write(command("_result", 3, s("late"))));
        QCOMPARE(written.size(), before);  // nothing is read or answered once closed
    }

    // What one read brings, calls one after another or packed in one aggregate message, is handed
    // out in order a slice at a time with the event loop turning between slices; a handler that
    // closes the connection stops the rest at once, and a later connection reads afresh.
    void aBurstIsHandedOutInSlicesInOrder_data()
    {
        QTest::addColumn<bool>("aggregate");
        QTest::newRow("one message each") << false;
        QTest::newRow("one aggregate message") << true;
    }
    void aBurstIsHandedOutInSlicesInOrder()
    {
        QFETCH(bool, aggregate);
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        QStringList received;
        qsizetype closeAt = -1;
        connection->setClient({{"onposting"}, [&](const QString&, const AmfList& args) {
                                   received << args.at(0).toString();
                                   if (received.size() == closeAt)
                                       connection->close();
                               }});
        const auto open = [&] {
            connection->connectOver("rtmp://127.0.0.1/app", [](const QByteArray&) {});
            connection->receive(RtmpOpening::handshake() + RtmpOpening::connectAccepted());
        };
        open();
        QCOMPARE(log.codes(), QStringList{"NetConnection.Connect.Success"});

        RtmpChunkWriter peer;
        const auto burst = [&](int from, int count) {
            QList<QByteArray> bodies;
            QStringList texts;
            for (int n = from; n < from + count; ++n) {
                bodies << RtmpServiceCall::body(RtmpServiceCall::Encoding::Amf0, "onposting",
                                                {AmfValue::string(QString::number(n))});
                texts << QString::number(n);
            }
            QByteArray wire;
            if (aggregate)
                wire = peer.write(aggregateOf(bodies));
            else
                for (const QByteArray& body : bodies)
                    wire += peer.write(RtmpServiceCall::message(RtmpServiceCall::Encoding::Amf0, body));
            return std::pair{wire, texts};
        };
        const int count = 3 * NetConnection::MessagesPerSlice + 5;
        const auto [first, firstTexts] = burst(0, count);
        connection->receive(first);
        QVERIFY(received.size() <= NetConnection::MessagesPerSlice);
        QVERIFY(connection->slicePending());
        QTRY_COMPARE(received.size(), count);
        QCOMPARE(received, firstTexts);

        // A call that follows is still handled.
        const auto [later, laterTexts] = burst(count, 1);
        connection->receive(later);
        QTRY_COMPARE(received.size(), count + 1);
        QCOMPARE(received.last(), laterTexts.last());

        // Closed by its handler in the middle of a burst: nothing more is handed out.
        received.clear();
        closeAt = NetConnection::MessagesPerSlice + 3;
        connection->receive(burst(0, count).first);
        QTRY_COMPARE(log.codes().size(), 2);
        QCOMPARE(log.codes().last(), QString("NetConnection.Connect.Closed"));
        QCOMPARE(received.size(), closeAt);
        QVERIFY(!connection->slicePending());

        // Reconnected over a fresh stream: its calls are read from the start.
        received.clear();
        closeAt = -1;
        peer = RtmpChunkWriter();
        open();
        connection->receive(burst(0, 2).first);
        QTRY_COMPARE(received, (QStringList{"0", "1"}));
    }

    // A call that carries a long list is decoded off the window's thread; it keeps its place
    // among the calls around it, and one that belongs to a stream closed meanwhile is dropped.
    void aLongCallIsDecodedAsideInItsPlace()
    {
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        QStringList received;
        connection->setClient({{"onposting"}, [&](const QString&, const AmfList& args) {
                                   received << args.at(0).toString().left(8);
                               }});
        RtmpChunkWriter peer;
        const auto open = [&] {
            peer = RtmpChunkWriter();
            connection->connectOver("rtmp://127.0.0.1/app", [](const QByteArray&) {});
            connection->receive(RtmpOpening::handshake() + RtmpOpening::connectAccepted());
        };
        const auto call = [&](const QString& text) {
            return peer.write(RtmpServiceCall::message(
                RtmpServiceCall::Encoding::Amf0,
                RtmpServiceCall::body(RtmpServiceCall::Encoding::Amf0, "onposting", {AmfValue::string(text)})));
        };
        const QString longText = QString(NetConnection::DecodeAsideBytes, QLatin1Char('L'));
        open();

        connection->receive(call("before") + call(longText) + call("after"));
        // Decoded aside, the long call can never be handed out within `receive`; the short one
        // before it may be, or may wait for the next slice on a slow machine.
        QVERIFY(!received.contains("LLLLLLLL"));
        QVERIFY(connection->slicePending());
        QTRY_COMPARE(received, (QStringList{"before", "LLLLLLLL", "after"}));
        // A slice that ran out of its time right after the last call has one more turn to find
        // nothing left.
        QTRY_VERIFY(!connection->slicePending());

        // Closed while the long call is decoded: neither it nor the call after it arrives, on
        // this stream or the next.
        received.clear();
        connection->receive(call(longText) + call("after"));
        connection->close();
        QVERIFY(!connection->slicePending());
        open();
        connection->receive(call("next"));
        QThreadPool::globalInstance()->waitForDone();
        bool marked = false;  // handled after whatever the finished decode posted
        QMetaObject::invokeMethod(&owner, [&] { marked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(marked);
        QCOMPARE(received, QStringList{"next"});

        // A malformed long command closes the connection like a short one.
        QByteArray malformed =
            RtmpServiceCall::body(RtmpServiceCall::Encoding::Amf0, "onposting", {AmfValue::string(longText)});
        malformed.chop(1);
        connection->receive(peer.write(RtmpServiceCall::message(RtmpServiceCall::Encoding::Amf0, malformed)) + call("after"));
        QTRY_COMPARE(log.codes().last(), QString("NetConnection.Connect.Closed"));
        QCOMPARE(received, QStringList{"next"});
    }

    // A service that sends a burst and closes: the calls that came before the close are handled,
    // then the close is announced once.
    void callsBeforeThePeersCloseAreHandledFirst()
    {
        Link link;
        QStringList received;
        link.connection->setClient({{"onposting"}, [&](const QString&, const AmfList& args) {
                                        received << args.at(0).toString();
                                    }});
        QVERIFY(link.connectAndWait("dalabaserver"));
        const int id = link.server.lastSession();
        QStringList sent;
        for (int n = 0; n < 4 * NetConnection::MessagesPerSlice; ++n) {
            link.server.callClient(id, "onposting", {AmfValue::string(QString::number(n))});
            sent << QString::number(n);
        }
        // Written out before the close, as a server that closes after its last call does.
        link.server.session(id)->socket->flush();
        link.server.closeSession(id);
        QTRY_COMPARE(link.log.codes().size(), 2);
        QCOMPARE(link.log.codes().last(), QString("NetConnection.Connect.Closed"));
        QCOMPARE(received, sent);
    }

    void serviceCallsReachOnlyListedMethods()
    {
        Link link;
        QStringList received;
        link.connection->setClient({{"onposting", "HadIn"}, [&](const QString& name, const AmfList& args) {
                                        received << name + ":"
                                                + (args.empty() ? QString() : args[0].property("text").toString());
                                    }});
        QVERIFY(link.connectAndWait("dalabaserver"));
        const int id = link.server.lastSession();
        link.server.callClient(id, "ReLogin", {});  // a public name we do not list
        link.server.callClient(id, "onposting", {AmfValue::object({{"text", s("hello")}})});
        link.server.callClient(id, "onposting", {AmfValue::object({{"text", s("amf0")}})}, false);
        QTRY_COMPARE(received, QStringList({"onposting:hello", "onposting:amf0"}));
        QVERIFY(link.connection->connected());
    }

    void pingIsAnswered()
    {
        Link link;
        QVERIFY(link.connectAndWait());
        QSignalSpy answered(&link.server, &FakeRtmpServer::pingAnswered);
        link.server.sendPing(link.server.lastSession(), 1234);
        QTRY_COMPARE(answered.count(), 1);
    }

    void rejectionCarriesTheReasonAndNoClose()
    {
        ManualClock clock;
        Link link;
        link.server.setConnectPolicy([](const FakeRtmpServer::Session&) {
            return std::optional<AmfValue>(AmfValue::object({{"message", s("HadIn")}}));
        });
        QSignalSpy gone(&link.server, &FakeRtmpServer::sessionClosed);
        QVERIFY(link.connectAndWait("dalabaserver"));
        QCOMPARE(link.log.codes(), QStringList{"NetConnection.Connect.Rejected"});
        QCOMPARE(link.log.infos[0].property("application").property("message").toString(), QString("HadIn"));
        QTRY_COMPARE(gone.count(), 1);
        runOut(clock);
        QCOMPARE(link.log.codes(), QStringList{"NetConnection.Connect.Rejected"});
        QVERIFY(!link.connection->connected());
    }

    void closeByEitherSideGivesOneClosed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("service closes") << "service";
        QTest::newRow("service sends a broken chunk") << "chunk";
        QTest::newRow("service sends a broken command") << "command";
        QTest::newRow("service asks for an absurd chunk size") << "chunksize";
        QTest::newRow("we close") << "client";
    }

    void closeByEitherSideGivesOneClosed()
    {
        QFETCH(QString, how);
        ManualClock clock;
        Link link;
        FakeRtmpServer& server = link.server;
        NetConnection* connection = link.connection;
        QVERIFY(link.connectAndWait());
        const int id = server.lastSession();
        if (how == "service") {
            server.closeSession(id);
        } else if (how == "chunk") {
            // A one-byte header on a chunk stream that never had a full one.
            server.sendRaw(id, QByteArray::fromHex("C9 00"));
        } else if (how == "command") {
            RtmpChunkWriter writer;  // its own chunk stream id, so the framing is valid
            RtmpMessage bad;
            bad.chunkStreamId = 20;
            bad.typeId = RtmpMessage::CommandAmf0;
            bad.payload = QByteArray::fromHex("02 0005 6f6e") ;  // a string cut short
            server.sendRaw(id, writer.write(bad));
        } else if (how == "chunksize") {
            RtmpChunkWriter writer;
            RtmpMessage bad;
            bad.chunkStreamId = 21;
            bad.typeId = RtmpMessage::SetChunkSize;
            bad.payload = QByteArray::fromHex("00000000");
            server.sendRaw(id, writer.write(bad));
        } else {
            connection->close();
            connection->close();  // a second close changes nothing
        }
        QTRY_COMPARE(link.log.codes(), QStringList({"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}));
        QVERIFY(!connection->connected());
        runOut(clock);
        QCOMPARE(link.log.codes().size(), 2);
        connection->call("Post", Responder(), {});  // harmless when down
    }

    void closeDuringTheAttemptThenConnectAgain()
    {
        Link link;
        FakeRtmpServer& server = link.server;
        NetConnection* connection = link.connection;
        const StatusLog& log = link.log;
        QVERIFY(server.listen());
        server.setHoldHandshake(true);
        connection->connect(server.url("app"));
        // Closed once the opening of the handshake is out.
        QTRY_VERIFY(!server.sessions().isEmpty() && server.session(server.lastSession())->received.size() >= 1537);
        connection->close();
        QCOMPARE(log.codes(), QStringList{"NetConnection.Connect.Closed"});
        server.releaseHandshake();
        connection->connect(server.url("app"));
        QTRY_COMPARE(log.codes(), QStringList({"NetConnection.Connect.Closed", "NetConnection.Connect.Success"}));
        QCOMPARE(server.acceptedCount(), 1);
        QCOMPARE(server.connectionsBeforeMarker(), 2);
    }

    void silenceFailsAfterTheTimeout()
    {
        ManualClock clock;
        Link link;
        FakeRtmpServer& server = link.server;
        const StatusLog& log = link.log;
        QVERIFY(server.listen());
        server.setHoldHandshake(true);
        link.connection->setConnectTimeout(10000);
        link.connection->connect(server.url("app"));
        QTRY_VERIFY(!server.sessions().isEmpty());
        clock.advance(9999);
        QVERIFY(log.codes().isEmpty());
        clock.advance(1);
        QCOMPARE(log.codes(), QStringList{"NetConnection.Connect.Failed"});
        server.releaseHandshake();  // a late answer changes nothing
        runOut(clock);
        QCOMPARE(log.codes(), QStringList{"NetConnection.Connect.Failed"});
    }

    void unreachableOrBadUrlFails_data()
    {
        QTest::addColumn<QString>("url");
        QTcpServer probe;  // a port that nobody listens on
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        QTest::newRow("nobody listening") << QString("rtmp://127.0.0.1:%1/app").arg(port);
        QTest::newRow("not rtmp") << QString("http://127.0.0.1/app");
        QTest::newRow("no host") << QString("rtmp:///app");
    }

    void unreachableOrBadUrlFails()
    {
        QFETCH(QString, url);
        ManualClock clock;
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        connection->connect(url);
        QTRY_COMPARE(log.codes(), QStringList{"NetConnection.Connect.Failed"});
        runOut(clock);
        QCOMPARE(log.codes().size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_NetConnection)
#include "tst_NetConnection.moc"
