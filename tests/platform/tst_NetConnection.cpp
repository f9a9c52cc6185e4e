#include <QtTest>
#include <QTcpServer>

#include "FakeRtmpServer.h"
#include "platform/ManualClock.h"
#include "platform/NetConnection.h"
#include "platform/RtmpChunkWriter.h"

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

AmfValue s(const char* text)
{
    return AmfValue::string(QString::fromUtf8(text));
}

} // namespace

class tst_NetConnection : public QObject {
    Q_OBJECT
private slots:
    void connectsWithArgumentsAndCalls()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        server.setWindowAckSize(512);  // small, so the client must acknowledge
        server.setCallHandler("Post", [](int, const AmfList&) { return AmfValue::integer(-2); });
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        connection->connect(server.url("dalabaserver"),
                            {s("yskucsgvjdf"), s("KEY-1"), s("10.0.0.9"), AmfValue::integer(42), s("小明"), AmfValue::null()});
        QTRY_COMPARE(log.codes(), QStringList{"NetConnection.Connect.Success"});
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

        // Enough bytes came in that the window was acknowledged.
        for (int i = 0; i < 20; ++i)
            server.callClient(server.lastSession(), "noise", {AmfValue::string(QString(60, 'x'))});
        QTRY_VERIFY(!server.session(server.lastSession())->acknowledgements.isEmpty());
        QCOMPARE(log.codes(), QStringList{"NetConnection.Connect.Success"});
    }

    void plainHandshake()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        connection->connect(server.url("app"));
        QTRY_COMPARE(log.codes().size(), 1);
        const auto* s = server.session(server.lastSession());
        const QByteArray sent = s->received;
        QVERIFY(sent.size() > 1 + 2 * 1536);
        QCOMPARE(sent.at(0), '\x03');                             // C0: version 3
        QCOMPARE(sent.mid(5, 4), QByteArray(4, '\0'));            // C1: zero field
        QCOMPARE(sent.mid(1 + 1536, 1536), s->s1);                // C2 echoes S1
        // Then the chunk size we send with, before connect.
        QCOMPARE(sent.mid(1 + 2 * 1536, 16).toHex(), QByteArray("020000000000040100000000") + "00001000");
    }

    void serviceCallsReachOnlyListedMethods()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        QObject owner;
        auto* connection = new NetConnection(&owner);
        QStringList received;
        connection->setClient({{"onposting", "HadIn"}, [&](const QString& name, const AmfList& args) {
                                   received << name + ":" + (args.empty() ? QString() : args[0].property("text").toString());
                               }});
        StatusLog log(connection);
        connection->connect(server.url("dalabaserver"));
        QTRY_COMPARE(log.codes().size(), 1);
        const int id = server.lastSession();
        server.callClient(id, "ReLogin", {});  // a public name we do not list
        server.callClient(id, "onposting", {AmfValue::object({{"text", s("hello")}})});
        server.callClient(id, "onposting", {AmfValue::object({{"text", s("amf0")}})}, false);
        QTRY_COMPARE(received, QStringList({"onposting:hello", "onposting:amf0"}));
        QVERIFY(connection->connected());
    }

    void pingIsAnswered()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        connection->connect(server.url("app"));
        QTRY_COMPARE(log.codes().size(), 1);
        QSignalSpy answered(&server, &FakeRtmpServer::pingAnswered);
        server.sendPing(server.lastSession(), 1234);
        QTRY_COMPARE(answered.count(), 1);
    }

    void rejectionCarriesTheReasonAndNoClose()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        server.setConnectPolicy([](const FakeRtmpServer::Session&) {
            return std::optional<AmfValue>(AmfValue::object({{"message", s("HadIn")}}));
        });
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        QSignalSpy gone(&server, &FakeRtmpServer::sessionClosed);
        connection->connect(server.url("dalabaserver"));
        QTRY_COMPARE(log.codes(), QStringList{"NetConnection.Connect.Rejected"});
        QCOMPARE(log.infos[0].property("application").property("message").toString(), QString("HadIn"));
        QTRY_COMPARE(gone.count(), 1);
        QTest::qWait(50);
        QCOMPARE(log.codes(), QStringList{"NetConnection.Connect.Rejected"});
        QVERIFY(!connection->connected());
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
        FakeRtmpServer server;
        QVERIFY(server.listen());
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        connection->connect(server.url("app"));
        QTRY_COMPARE(log.codes().size(), 1);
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
        QTRY_COMPARE(log.codes(), QStringList({"NetConnection.Connect.Success", "NetConnection.Connect.Closed"}));
        QVERIFY(!connection->connected());
        QTest::qWait(50);
        QCOMPARE(log.codes().size(), 2);
        connection->call("Post", Responder(), {});  // harmless when down
    }

    void closeDuringTheAttemptThenConnectAgain()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        server.setHoldHandshake(true);
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        QSignalSpy opened(&server, &FakeRtmpServer::sessionClosed);
        connection->connect(server.url("app"));
        QTRY_VERIFY(!server.sessions().isEmpty());
        QTest::qWait(20);
        connection->close();
        QCOMPARE(log.codes(), QStringList{"NetConnection.Connect.Closed"});
        server.releaseHandshake();
        connection->connect(server.url("app"));
        QTRY_COMPARE(log.codes(), QStringList({"NetConnection.Connect.Closed", "NetConnection.Connect.Success"}));
        QCOMPARE(server.acceptedCount(), 1);
    }

    void silenceFailsAfterTheTimeout()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        server.setHoldHandshake(true);
        ManualClock clock;
        QObject owner;
        auto* connection = new NetConnection(&owner);
        connection->setConnectTimeout(10000);
        StatusLog log(connection);
        connection->connect(server.url("app"));
        QTRY_VERIFY(!server.sessions().isEmpty());
        clock.advance(9999);
        QVERIFY(log.codes().isEmpty());
        clock.advance(1);
        QCOMPARE(log.codes(), QStringList{"NetConnection.Connect.Failed"});
        server.releaseHandshake();  // a late answer changes nothing
        QTest::qWait(50);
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
        QObject owner;
        auto* connection = new NetConnection(&owner);
        StatusLog log(connection);
        connection->connect(url);
        QTRY_COMPARE(log.codes(), QStringList{"NetConnection.Connect.Failed"});
        QTest::qWait(20);
        QCOMPARE(log.codes().size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_NetConnection)
#include "tst_NetConnection.moc"
