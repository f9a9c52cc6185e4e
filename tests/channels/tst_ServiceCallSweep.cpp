// Every call each RTMP service may make, with hostile arguments of every shape in AMF0 and in
// AMF3, through the real connection and client up to what shows it: the program stays up, what
// is shown keeps its caps, no box is open twice and the ordinary line that follows is shown.
#include <memory>

#include <QtTest>

#include "AppTestKit.h"
#include "FakeRtmpServer.h"
#include "HostileCallArguments.h"
#include "ServiceClients.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "app/User.h"
#include "channels/ChannelLog.h"
#include "channels/DaLaBa.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/MessageTicker.h"
#include "channels/chat.h"
#include "channels/zhidao.h"
#include "platform/ManualClock.h"
#include "platform/NetConnection.h"

namespace {

using ServiceClients::Service;

// What a call's arguments are: a hostile shape, or, with none, the ordinary ones many times.
using Shape = std::optional<HostileCallArguments::Shape>;

// Small, but each shape's lists and records hold many entries.
constexpr qsizetype ShapeBytes = 16 * 1024;
// More calls than the ticker moves and lets wait together, and than the channel keeps.
constexpr int FloodCalls = 3 * MessageTicker::MaxMoving;

const char* const Marker = "今晚八点，老地方，三缺一";

struct Row {
    Service service;
    QString call;
    Shape shape;
    bool amf3;
};

// One service's client and what shows it on a window, over a fake server, signed in, on the
// program's own clock (standing still: every box stays within its time).
struct Channel {
    explicit Channel(Service which)
        : service(which)
    {
        AppTestKit::useDataDir(data.path());
        AppTestKit::usePhoneLook();
        GlobalObject::tearDown();
        GlobalObject::setLoudspeakerFactory(&ServiceClients::loudspeakerWithBoxes);
        if (!server.listen())
            qFatal("the fake RTMP service could not listen");
        const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
        GlobalObject::setDaLaBaServer(host);
        GlobalObject::setChatServer(host);
        GlobalObject::setZhiDaoServer(host);
        GlobalObject::setUserKey(QStringLiteral("UK-1"));
        GlobalObject::setIP(QStringLiteral("10.0.0.7"));
        GlobalObject::LoginUser()->setID(42);
        GlobalObject::LoginUser()->setNickName(QStringLiteral("小明"));
        GlobalObject::LoginUser()->setFriends(std::make_shared<QStringList>(QStringList{"7", "9"}));
        Alert::setHost(&window);
        window.resize(640, 960);
        switch (service) {
        case Service::Loudspeaker:
            loudspeakerPage = new DaLaBa(&window);
            ticker = new MessageTicker(&window);
            break;
        case Service::Chat:
            talkPage = new chat(&window);
            talkClient = static_cast<chat*>(talkPage)->zdserver();
            break;
        case Service::Guide:
            talkPage = new zhidao(&window);
            talkClient = static_cast<zhidao*>(talkPage)->zdserver();
            break;
        case Service::Voice:
            // As the room opens it: a callee with no calls.
            voice = new NetConnection(&window);
            voice->setClient(RemoteCallee());
            break;
        }
        if (QWidget* page = loudspeakerPage ? static_cast<QWidget*>(loudspeakerPage) : talkPage)
            page->setGeometry(0, 0, 640, 960);
        window.show();
    }
    ~Channel()
    {
        Alert::setHost(nullptr);
        delete loudspeakerPage;
        delete talkPage;
        GlobalObject::tearDown();
        GlobalObject::setLoudspeakerFactory(nullptr);
        Global::tearDown();
        Size::clear();
    }

    NetConnection* connection() const
    {
        if (service == Service::Loudspeaker)
            return GlobalObject::dlbserver()->netConnection();
        return talkClient ? talkClient->netConnection() : voice;
    }
    void open()
    {
        if (service == Service::Loudspeaker)
            GlobalObject::dlbserver()->Connect();
        else if (talkClient && !talkClient->connecting() && !talkClient->Connected())
            talkClient->Connect();
        else if (voice)
            voice->connect(server.url(QStringLiteral("voice")));
    }
    ChannelLog* log() const
    {
        return loudspeakerPage ? loudspeakerPage->txtMessages() : talkPage ? talkPage->txtMessages() : nullptr;
    }
    // The boxes open over the window.
    QList<AlertShow*> boxes() const
    {
        QList<AlertShow*> open;
        for (AlertShow* box : window.findChildren<AlertShow*>())
            if (box->isOpen() && box->isVisible())
                open << box;
        return open;
    }

    Service service;
    QTemporaryDir data;
    ManualClock clock;
    FakeRtmpServer server;
    QWidget window;
    DaLaBa* loudspeakerPage = nullptr;
    MessageTicker* ticker = nullptr;
    TalkPage* talkPage = nullptr;
    TalkChannelClient* talkClient = nullptr;
    NetConnection* voice = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(Service)
Q_DECLARE_METATYPE(Shape)

class tst_ServiceCallSweep : public QObject {
    Q_OBJECT
private slots:
    void everyCallOfEveryServiceStaysBounded_data()
    {
        QTest::addColumn<Service>("service");
        QTest::addColumn<QString>("call");
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<bool>("amf3");
        QList<Shape> shapes{std::nullopt};
        for (const HostileCallArguments::Shape shape : HostileCallArguments::shapes())
            shapes << shape;
        for (const Service service : ServiceClients::services()) {
            // A name on no list reaches no handler, and costs no more than one that does.
            const QStringList calls = ServiceClients::calls(service) << QStringLiteral("unlisted");
            for (const QString& call : calls)
                for (const Shape& shape : shapes)
                    for (const bool amf3 : {false, true})
                        QTest::addRow("%s.%s.%s.%s", qPrintable(ServiceClients::name(service)), qPrintable(call),
                                      shape ? qPrintable(HostileCallArguments::name(*shape)) : "flood",
                                      amf3 ? "amf3" : "amf0")
                            << service << call << shape << amf3;
        }
    }

    void everyCallOfEveryServiceStaysBounded()
    {
        QFETCH(Service, service);
        QFETCH(QString, call);
        QFETCH(Shape, shape);
        QFETCH(bool, amf3);
        Channel channel(service);
        channel.open();
        QTRY_VERIFY(channel.connection()->connected());
        const int session = channel.server.lastSession();

        if (shape)
            channel.server.callClient(session, call, HostileCallArguments::shaped(*shape, ShapeBytes), amf3);
        else
            for (int n = 0; n < FloodCalls; ++n)
                channel.server.callClient(session, call, HostileCallArguments::ordinary(call, n), amf3);

        if (service == Service::Voice) {
            // Nothing reaches a handler and nothing is sent: the order marker is answered.
            QCOMPARE(channel.server.callsBeforeMarker(session).size(), 1);
        } else {
            // The ordinary line that follows is handled and put on the page, on top.
            channel.server.callClient(session, QStringLiteral("onposting"),
                                      {AmfValue::object({{"user", AmfValue::string(QStringLiteral("路人甲"))},
                                                         {"text", AmfValue::string(QString::fromUtf8(Marker))},
                                                         {"type", AmfValue::integer(1)}})});
            QTRY_VERIFY(channel.log()->lineCount() > 0 && channel.log()->lines().first().contains(QString::fromUtf8(Marker)));
            QVERIFY(channel.log()->lineCount() <= ChannelLog::MaxLines);
            QVERIFY(channel.log()->document()->characterCount() <= ChannelLog::MaxCharacters + 2 * ShownText::MaxUnits);
        }
        QVERIFY(channel.connection()->connected());
        if (channel.ticker) {
            QVERIFY(channel.ticker->lines().size() <= MessageTicker::MaxMoving);
            QVERIFY(channel.ticker->waiting() <= MessageTicker::MaxMoving);
            const DaLaBaServerClass* loudspeaker = GlobalObject::dlbserver();
            QVERIFY(loudspeaker->messages.size() <= DaLaBaServerClass::MaxLines);
            QVERIFY(loudspeaker->SLMessage.size() <= DaLaBaServerClass::MaxLines);
        }
        // At most one box of a kind: no text open twice, at most one question.
        QStringList texts;
        int questions = 0;
        for (const AlertShow* box : channel.boxes()) {
            texts << box->message();
            questions += box->buttons().size() > 1 ? 1 : 0;
        }
        QCOMPARE(texts.removeDuplicates(), 0);
        QVERIFY(questions <= 1);
    }

    // A box closes by itself after AlertShownMs: until then no alert of a text on show opens
    // another, whatever came in between; on the program's clock, which the test moves.
    void anAlertShownIsNotOpenedAgainWithinItsTime()
    {
        Channel channel(Service::Loudspeaker);
        DaLaBaServerClass* loudspeaker = GlobalObject::dlbserver();
        QStringList opened;
        DaLaBaServerClass::Hooks hooks = loudspeaker->hooks();
        hooks.alert = [&opened](const QString& message) { opened << message; };
        loudspeaker->setHooks(hooks);
        channel.open();
        QTRY_VERIFY(channel.connection()->connected());
        const int session = channel.server.lastSession();
        int markers = 0;
        // The close codes that tell and keep the connection, then a line that shows they were read.
        const auto closeCodes = [&](const QList<int>& codes) {
            for (const int code : codes)
                channel.server.callClient(session, QStringLiteral("onclose"), {AmfValue::integer(code)});
            const QString marker = QStringLiteral("marker %1").arg(++markers);
            channel.server.callClient(session, QStringLiteral("onposting"),
                                      {AmfValue::object({{"user", AmfValue::string(QStringLiteral("丙"))},
                                                         {"text", AmfValue::string(marker)},
                                                         {"type", AmfValue::integer(2)}})});
            QTRY_COMPARE(loudspeaker->messages.last().value("msg").toString(), marker);
        };
        const QString gold = QStringLiteral("金币不足5个，无法发大喇叭！");
        const QString privateGold = QStringLiteral("金币不足1个，无法发私信！");

        closeCodes({7, 8, 7, 8, 7, 7});
        QCOMPARE(opened, QStringList({gold, privateGold}));
        channel.clock.advance(ChannelClient::AlertShownMs - 1);
        closeCodes({8, 7});
        QCOMPARE(opened.size(), 2);
        channel.clock.advance(1);
        closeCodes({8, 8, 7});
        QCOMPARE(opened, QStringList({gold, privateGold, privateGold, gold}));
    }
};

QTEST_MAIN(tst_ServiceCallSweep)
#include "tst_ServiceCallSweep.moc"
