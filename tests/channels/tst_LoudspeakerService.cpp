/*
 * Checks the two relays of the fake server over real connections: service calls from one client
 * become callbacks on another, and audio published by one reaches the other that plays the same
 * stream. Each test has its own server and clients, waits until both are connected, sends from one
 * and waits for what the other got.
 */
#include <QtTest>

#include "FakeLoudspeakerService.h"
#include "FakeRtmpServer.h"
#include "platform/NetConnection.h"
#include "platform/NetStream.h"

namespace {

// One end of a connection, logging each callback as text. The callback captures this, so a Client
// must not be copied or moved once built.
struct Client {
    Client(QObject* owner, FakeRtmpServer& server, const QString& app, int userId)
        : connection(new NetConnection(owner))
    {
        // The callbacks are registered before connecting, so that none can arrive unhandled.
        connection->setClient({{"onposting", "onchat", "OnShangXian", "OnYaoQing"},
                               [this](const QString& name, const AmfList& args) {
                                   // Only the first argument is logged, and a call without
                                   // arguments leaves just the name and a colon. An invitation
                                   // therefore shows its sender but not its XML.
                                   received << name + ":" + (args.empty() ? QString() : describe(args[0]));
                               }});
        connection->connect(server.url(app), {AmfValue::string("yskucsgvjdf"), AmfValue::string("uk"),
                                              AmfValue::string("ip"), AmfValue::integer(userId),
                                              AmfValue::string(QString("user%1").arg(userId))});
    }
    NetConnection* connection;
    QStringList received;
};

} // namespace

// The local backend's loudspeaker service and voice relay, with our own client on both ends.
class tst_LoudspeakerService : public QObject {
    Q_OBJECT
private slots:
    void relaysPostsMessagesAndPresence()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        new FakeLoudspeakerService(&server);
        QObject owner;
        Client a(&owner, server, "dalabaserver", 1);
        Client b(&owner, server, "dalabaserver", 2);
        QTRY_VERIFY(a.connection->connected() && b.connection->connected());
        QList<int> results;
        const AmfValue post = AmfValue::object({{"user", AmfValue::string("user1")}, {"text", AmfValue::string("hi all")},
                                                {"type", AmfValue::integer(1)}, {"target", AmfValue::string("")}});
        a.connection->call("Post", Responder([&](const AmfValue& v) { results << v.toInt(); }), {post});
        // The first argument, 2, is the user id that client b connected with.
        a.connection->call("SiLiao", Responder([&](const AmfValue& v) { results << v.toInt(); }),
                           {AmfValue::integer(2), AmfValue::string("psst")});
        a.connection->call("ShangXian", std::nullopt, {AmfValue::integer(1), AmfValue::string("user1[手机]")});
        a.connection->call("YaoQing", std::nullopt,
                           {AmfValue::string("user1"), AmfValue::integer(2), AmfValue::xml("<ds><ID>5</ID></ds>")});
        // All four calls go out on one connection, and the checks by index below rely on their
        // callbacks arriving in that same order.
        QTRY_COMPARE(b.received.size(), 4);
        QCOMPARE(results, QList<int>({0, 0}));
        // The post went out with four fields and comes back with three: target is not passed on.
        QCOMPARE(b.received[0], QString("onposting:{user:\"user1\",text:\"hi all\",type:int(1)}"));
        QVERIFY(b.received[1].startsWith("onchat:{senduserid:"));
        QVERIFY(b.received[1].contains("text:\"psst\""));
        QCOMPARE(b.received[2], QString("OnShangXian:1"));
        QCOMPARE(b.received[3], QString("OnYaoQing:\"user1\""));
        // The sender gets its own post back, but not the chat, presence or invitation it sent.
        QCOMPARE(a.received, QStringList{"onposting:{user:\"user1\",text:\"hi all\",type:int(1)}"});
    }

    // No loudspeaker service is attached here: the server relays audio by itself.
    void relaysVoiceFromPublisherToPlayer()
    {
        FakeRtmpServer server;
        QVERIFY(server.listen());
        QObject owner;
        Client speaker(&owner, server, "quorvelvideo/5", 1);
        Client listener(&owner, server, "quorvelvideo/5", 2);
        QTRY_VERIFY(speaker.connection->connected() && listener.connection->connected());
        auto* out = new NetStream(speaker.connection, &owner);
        auto* in = new NetStream(listener.connection, &owner);
        QStringList codes;
        connect(out, &NetStream::netStatus, this, [&](const AmfValue& i) { codes << i.property("code").toString(); });
        connect(in, &NetStream::netStatus, this, [&](const AmfValue& i) { codes << i.property("code").toString(); });
        QList<QByteArray> heard;
        connect(in, &NetStream::audioReceived, this, [&](const QByteArray& body, quint32) { heard << body; });
        in->play("stream1");
        out->publish("stream1");
        // Waits for two status events, whatever their codes, before any audio goes out; audio sent
        // sooner could pass before the listener is attached.
        QTRY_COMPARE(codes.size(), 2);
        out->sendAudio(QByteArray("\xB2speex", 6), 0);
        // The same six bytes must arrive, the leading B2 included.
        QTRY_COMPARE(heard, QList<QByteArray>{QByteArray("\xB2speex", 6)});
    }
};

QTEST_GUILESS_MAIN(tst_LoudspeakerService)
#include "tst_LoudspeakerService.moc"
