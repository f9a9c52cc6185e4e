/*
 * Checks the client of the dalabaserver channel end to end against a local RTMP server, a local
 * web service and a view that counts what it is asked. init() rebuilds the global state for each
 * case, points it at those servers and sends the client's alerts, notices, questions and room
 * entries into lists through its hooks. A case connects, then pushes calls from the server or
 * makes the client send, and reads the lists, the messages and the state. Results come through the
 * event loop, so they are polled; where nothing should happen, a marker call on the server often
 * comes first, so that silence is not mistaken for delay.
 */
#include <QtTest>
#include <QWidget>

#include "FakeRtmpServer.h"
#include "FakeWebService.h"
#include "TestCa.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/AppConfig.h"
#include "app/FirstView.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/FriendInvitations.h"
#include "platform/ManualClock.h"
#include "platform/NetConnection.h"
#include "platform/SharedObject.h"

namespace {

// Stands in for the first view: records what the channel asks of it.
class RecordingView : public FirstView {
public:
    // Empty bodies and null views are for calls that no case here looks at.
    void LoginSuccess() override {}
    void LoginOut() override {}
    void ReLogin() override { ++relogins; }
    QWidget* loginview() const override { return nullptr; }
    // The getter is const but hands out a widget others may change, and the widget is a plain
    // member, hence the cast.
    QWidget* homeview() const override { return const_cast<QWidget*>(&home); }
    QWidget* regview() const override { return nullptr; }
    QWidget* roomview() const override { return const_cast<QWidget*>(&room); }
    QWidget* mianbanview() const override { return nullptr; }
    void showLogin() override {}
    void showLobby() override { ++lobbies; }
    void showRegistration() override {}
    void showRoom(const std::shared_ptr<RoomRecord>&) override {}
    void showSystemPanel(const QString&) override {}
    // Counts the request even when it is turned down, so a case can tell "asked and refused" from
    // "never asked".
    bool leaveRoom() override
    {
        ++leaves;
        return allowLeave;
    }

    // Real widgets, because cases show them to say which screen the player is on and look at
    // whether they are still visible afterwards.
    QWidget home;
    QWidget room;
    int relogins = 0;
    int lobbies = 0;
    int leaves = 0;
    bool allowLeave = true;
};

AmfValue str(const char* s)
{
    return AmfValue::string(QString::fromUtf8(s));
}

} // namespace

class tst_DaLaBaServerClass : public QObject {
    Q_OBJECT
private:
    FakeRtmpServer* m_server = nullptr;
    DaLaBaServerClass* m_dlb = nullptr;
    RecordingView* m_view = nullptr;
    QStringList m_alerts;
    QStringList m_notices;
    // The answers are kept rather than called, so a case decides when and how a question is
    // answered. The index is that of the same question in m_asked.
    QList<std::function<void(bool)>> m_questions;
    QStringList m_asked;
    QList<QJsonObject> m_entered;
    QTemporaryDir m_dir;
    TestCa m_ca{QDir::temp().filePath("quorvel-dlb-ca")};
    FakeWebService m_web;

    // Also serves to sign in again after a close, since it waits for the state to come back to
    // "Success".
    void connectAndWait()
    {
        m_dlb->Connect();
        QTRY_COMPARE(m_dlb->state, QString("Success"));
    }

private slots:
    void init()
    {
        // The web service starts once and is shared by the cases that follow, so a case that
        // fetches a room sets its own reply first.
        if (!m_web.server().isListening())
            QVERIFY(m_web.start(m_ca.certFile(), m_ca.keyFile()));
        AppConfig config;
        config.webHost = m_web.host();
        config.extraCaFile = m_ca.caFile();
        config.dataDir = m_dir.path();
        // Has to be in place before the settings object is asked for its path in the next line.
        AppConfig::setCurrent(config);
        // Removing the file and then tearing down the globals keeps a setting stored by one case,
        // such as HaoYouTiXing or JuJueYaoQing, from reaching the next.
        QFile::remove(GlobalObject::GlobalSO()->filePath());
        GlobalObject::tearDown();
        m_server = new FakeRtmpServer(this);
        QVERIFY(m_server->listen());
        // The port is known only once listen() has succeeded, so the address is built after it.
        GlobalObject::setDaLaBaServer(QString("127.0.0.1:%1").arg(m_server->port()));
        GlobalObject::setUserKey("UK-1");
        GlobalObject::setIP("10.0.0.7");
        GlobalObject::LoginUser()->setID(42);
        GlobalObject::LoginUser()->setNickName("小明");
        // 7 and 9 are friends and 8 is not; pushesBecomeLinesAndEvents() depends on that gap.
        GlobalObject::LoginUser()->setFriends(std::make_shared<QStringList>(QStringList{"7", "9"}));
        m_alerts.clear();
        m_notices.clear();
        m_questions.clear();
        m_asked.clear();
        m_entered.clear();
        m_view = new RecordingView;
        m_dlb = new DaLaBaServerClass(this);
        m_dlb->client = m_view;
        DaLaBaServerClass::Hooks hooks;
        hooks.alert = [this](const QString& m) { m_alerts << m; };
        hooks.notice = [this](const QString& m) { m_notices << m; };
        // There is no box here, so there is no object to return.
        // anInvitationFloodShowsOneBoxAtATime() puts real boxes in its place.
        hooks.ask = [this](const QString& m, const QString& title, std::function<void(bool)> answer) -> QObject* {
            m_asked << title + "|" + m;
            m_questions << answer;
            return nullptr;
        };
        hooks.enterRoom = [this](const QJsonObject& room) { m_entered << room; };
        m_dlb->setHooks(hooks);
    }

    void cleanup()
    {
        // The client goes first, because it still points at the view through `client` and talks to
        // the server.
        delete m_dlb;
        delete m_server;
        delete m_view;
        GlobalObject::tearDown();
    }

    void signInConnectsOnceWithFiveArgumentsAndAnnounces()
    {
        m_dlb->Connect();
        m_dlb->Connect();  // an attempt is under way: nothing more
        QTRY_COMPARE(m_dlb->state, QString("Success"));
        QCOMPARE(m_server->sessions().size(), 1);
        const auto* s = m_server->session(m_server->lastSession());
        QCOMPARE(s->app, QString("dalabaserver"));
        // The same ID goes out as a number here and as an integer in the ShangXian call, and the
        // nickname is plain here but gets "[手机]" there. AMF tells the two number types apart, so
        // the comparison does too.
        QVERIFY(s->connectArgs
                == AmfList({str("yskucsgvjdf"), str("UK-1"), str("10.0.0.7"), AmfValue::number(42), str("小明")}));
        QCOMPARE(m_dlb->messages.last().value("msg").toString(), QString("成功连接到大喇叭频道，您可以发送大喇叭！"));
        QTRY_COMPARE(m_server->session(m_server->lastSession())->calls.last().name, QString("ShangXian"));
        QVERIFY(m_server->session(m_server->lastSession())->calls.last().args
                == AmfList({AmfValue::integer(42), str("小明[手机]")}));  // the ID as an AMF3 integer
    }

    void connectOnALiveChannelStartsOneNewAttempt()
    {
        connectAndWait();
        m_dlb->Connect();  // the refresh while connected
        m_dlb->Connect();  // the new attempt is under way: nothing more
        // Checked without waiting: the old connection is given up within Connect() itself, before
        // the new one has had a chance to succeed.
        QCOMPARE(m_dlb->state, QString("Closed"));
        QTRY_COMPARE(m_dlb->state, QString("Success"));
        // One from connectAndWait() and one from the two refreshes together.
        QCOMPARE(m_server->connectionsBeforeMarker(), 2);
    }

    void noHostNoAttempt()
    {
        GlobalObject::setDaLaBaServer(QString());
        m_dlb->Connect();
        QCOMPARE(m_server->connectionsBeforeMarker(), 0);
        // Asks for a null string, not merely an empty one: the state was never given a value.
        QVERIFY(m_dlb->state.isNull());
    }

    void presenceFollowsTheSetting()
    {
        // Written before connecting, because the presence call goes out on its own once the
        // connection stands.
        GlobalObject::GlobalSO()->setValue("HaoYouTiXing", false);
        connectAndWait();
        for (const auto& call : m_server->callsBeforeMarker(m_server->lastSession()))
            QVERIFY(call.name != "ShangXian");
    }

    void pushesBecomeLinesAndEvents()
    {
        QList<MessageEvent> events;
        connect(m_dlb, &DaLaBaServerClass::newmessage, this, [&](const MessageEvent& e) { events << e; });
        QList<MessageEvent> chats;
        connect(m_dlb, &DaLaBaServerClass::newchat, this, [&](const MessageEvent& e) { chats << e; });
        QStringList friends;
        connect(m_dlb, &DaLaBaServerClass::friendOnline, this, [&](const QString& n) { friends << n; });
        // One-digit hour, minute and second on purpose: the time in a line is written without
        // leading zeros, so 09:05:07 becomes "9:5:7" below.
        ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
        connectAndWait();
        const int id = m_server->lastSession();
        // Five more than the 50 messages that are kept, so the oldest have to go.
        for (int i = 1; i <= 55; ++i)
            m_server->callClient(id, "onposting",
                                 {AmfValue::object({{"user", str("甲")}, {"text", AmfValue::string(QString::number(i))},
                                                    {"type", AmfValue::integer(2)}})});
        m_server->callClient(id, "onchat", {AmfValue::object({{"senduserid", AmfValue::integer(7)},
                                                              {"receiveuserid", AmfValue::integer(42)},
                                                              {"sendnick", str("乙")}, {"text", str("hi")}})});
        m_server->callClient(id, "OnShangXian", {AmfValue::integer(8), str("丙")});  // not a friend
        m_server->callClient(id, "OnShangXian", {AmfValue::integer(9), str("丁")});
        // A null list must add no line; the event count below has room for only one from the two
        // onFengList calls.
        m_server->callClient(id, "onFengList", {AmfValue::null()});
        m_server->callClient(id, "onFengList", {AmfValue::array({AmfValue::object({{"type", AmfValue::integer(1)},
                                                                                   {"userkey", str("K")},
                                                                                   {"ip", str("1.1.1.1")}})})});
        QTRY_COMPARE(friends, QStringList{"丁"});
        QCOMPARE(m_dlb->messages.size(), 50);
        QCOMPARE(m_dlb->messages.last().value("msg").toString(), QString("类型：1UserKey:KIP:1.1.1.1"));
        QCOMPARE(m_dlb->messages.first().value("msg").toString(), QString("7"));
        QCOMPARE(events.size(), 1 + 55 + 1);
        // events[0] is the connect notice, so the first pushed line is at 1. The signal reports
        // every line, including those the cap has since dropped.
        const QVariantMap line = events[1].Message.toMap();
        QCOMPARE(line.value("user").toString(), QString("甲"));
        QCOMPARE(line.value("type").toInt(), 2);
        QCOMPARE(line.value("time").toString(), QString("9:5:7"));
        QCOMPARE(chats.size(), 1);
        QCOMPARE(chats[0].type, QString("newchat"));
        QCOMPARE(chats[0].Message.toMap().value("sendnick").toString(), QString("乙"));
        QCOMPARE(m_dlb->SLMessage.size(), 1);
        // Takes the sender's ID, the 7 of the chat pushed above.
        m_dlb->ClearSLMessage(7);
        QVERIFY(m_dlb->SLMessage.isEmpty());
    }

    // The same news can come on a live connection or as the reason for refusing one; both must end
    // in one alert and one return to sign-in.
    void hadInSendsBackToSignIn_data()
    {
        QTest::addColumn<bool>("asRejection");
        QTest::newRow("service calls HadIn") << false;
        QTest::newRow("rejection with HadIn") << true;
    }

    void hadInSendsBackToSignIn()
    {
        QFETCH(bool, asRejection);
        if (asRejection) {
            // A policy that returns a value refuses the connection with that value as the reason.
            m_server->setConnectPolicy([](const FakeRtmpServer::Session&) {
                return std::optional<AmfValue>(AmfValue::object({{"message", str("HadIn")}}));
            });
            m_dlb->Connect();
            QTRY_COMPARE(m_dlb->state, QString("Rejected"));
        } else {
            connectAndWait();
            m_server->callClient(m_server->lastSession(), "HadIn", {});
            QTRY_COMPARE(m_view->relogins, 1);
        }
        QCOMPARE(m_alerts, QStringList{"您的账号已经被其他人登陆了，请从新登陆！"});
        QCOMPARE(m_view->relogins, 1);
    }

    void unorderedCloseReconnectsEveryFiveSeconds()
    {
        // Made before the connection so that the retry timer runs on it and the case need not wait
        // in real time.
        ManualClock clock;
        connectAndWait();
        m_server->closeSession(m_server->lastSession());
        QTRY_COMPARE(m_dlb->state, QString("Closed"));
        QCOMPARE(m_dlb->messages.last().value("msg").toString(), QString("系统检测到与大喇叭频道断开了，请刷新重连！"));
        QVERIFY(m_dlb->reconnecting());
        // One millisecond short of the five seconds: still only the first connection. The next
        // millisecond brings the second.
        clock.advance(4999);
        QCOMPARE(m_server->connectionsBeforeMarker(), 1);
        clock.advance(1);
        QTRY_COMPARE(m_dlb->state, QString("Success"));
        QCOMPARE(m_server->acceptedCount(), 2);
        clock.advance(5000);  // the next tick finds the channel up and stops
        QVERIFY(!m_dlb->reconnecting());
    }

    void orderedCloseNeverReconnects()
    {
        ManualClock clock;
        connectAndWait();
        // The client closes by itself here, which shows the same notice as a drop but must not
        // start the retries.
        m_dlb->close();
        QCOMPARE(m_dlb->state, QString("Closed"));
        QCOMPARE(m_dlb->messages.last().value("msg").toString(), QString("系统检测到与大喇叭频道断开了，请刷新重连！"));
        QVERIFY(!m_dlb->reconnecting());
        // Signed in again later: a drop of that connection starts no retries either.
        connectAndWait();
        m_server->closeSession(m_server->lastSession());
        QTRY_COMPARE(m_dlb->state, QString("Closed"));
        QVERIFY(!m_dlb->reconnecting());
        // Four retry periods, and the count stays at the two connections the case made itself.
        clock.advance(20000);
        QCOMPARE(m_server->connectionsBeforeMarker(), 2);
    }

    void failedFirstAttemptStartsNoRetries()
    {
        // Listening and closing again yields a port that was just free, so connecting to it is
        // refused. The number is read before close(), after which it is gone.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        GlobalObject::setDaLaBaServer(QString("127.0.0.1:%1").arg(probe.serverPort()));
        probe.close();
        m_dlb->Connect();
        QTRY_COMPARE(m_dlb->state, QString("Failed"));
        QVERIFY(!m_dlb->reconnecting());
        // With no connection the text is not sent; the player gets an alert instead.
        m_dlb->SendDaLaBa("hi");
        QCOMPARE(m_alerts.last(),
                 QString("由于系统检测到您的网络无法连接到大喇叭频道，无法发送大喇叭，请点击“刷新”或联系客服人员解决！"));
    }

    // An empty alert means the code passes in silence. Of the codes that alert, only -1 and -4
    // also end the connection.
    void postResults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("closes");
        QTest::newRow("0 success") << 0 << QString() << false;
        QTest::newRow("5 silent") << 5 << QString() << false;
        QTest::newRow("-5 silent") << -5 << QString() << false;
        QTest::newRow("-2 no gold") << -2 << QString("金币不足，无法发大喇叭！") << false;
        QTest::newRow("11 ban ip") << 11 << QString("封IP成功！") << false;
        QTest::newRow("-1 ip changed") << -1 << QString("系统检测到您的登陆IP发生了变化，请关闭游戏重进才可以发大喇叭！") << true;
        QTest::newRow("-4 banned") << -4 << QString("您由于非法执行管理员命名，已被系统自动封号，封IP！") << true;
    }

    void postResults()
    {
        QFETCH(int, code);
        QFETCH(QString, alert);
        QFETCH(bool, closes);
        ManualClock clock;
        m_server->setCallHandler("Post", [code](int, const AmfList&) { return AmfValue::integer(code); });
        AmfList posted;
        connect(m_server, &FakeRtmpServer::callReceived, this, [&](int, const QString& name, const AmfList& args) {
            // ShangXian arrives through the same signal after connecting, so only the arguments of
            // Post are kept.
            if (name == "Post")
                posted = args;
        });
        connectAndWait();
        m_dlb->SendDaLaBa("大家好 <b>");
        // AmfList counts in size_t, and the compare macro wants the same type on both sides.
        QTRY_COMPARE(posted.size(), size_t(1));
        const AmfValue post = posted.at(0);
        // The text travels exactly as typed, "<b>" included; nothing is escaped on the way out.
        QVERIFY(post == AmfValue::object({{"user", str("小明")}, {"text", str("大家好 <b>")},
                                          {"type", AmfValue::integer(1)}, {"target", str("")}}));
        if (alert.isEmpty()) {
            m_server->callsBeforeMarker(m_server->lastSession());  // the answer has been read
            QVERIFY(m_alerts.isEmpty());
        } else {
            QTRY_COMPARE(m_alerts, QStringList{alert});
        }
        QCOMPARE(m_dlb->Connected(), !closes);
        if (closes) {
            QCOMPARE(m_dlb->state, QString("Closed"));
            // The client ended this connection over the answer, so it must not come back by
            // itself.
            QVERIFY(!m_dlb->reconnecting());
        }
    }

    // Three behaviours: 3 alerts and closes, 7 only alerts, 9 does neither.
    void closeCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("closes");
        QTest::newRow("3 closes") << 3 << true;
        QTest::newRow("7 alerts only") << 7 << false;
        QTest::newRow("9 nothing") << 9 << false;
    }

    void closeCodes()
    {
        QFETCH(int, code);
        QFETCH(bool, closes);
        connectAndWait();
        m_server->callClient(m_server->lastSession(), "onclose", {AmfValue::integer(code)});
        // A code without an alert leaves nothing to poll for, so the marker makes sure that the
        // call was read before the list is found empty.
        if (code == 9) {
            m_server->callsBeforeMarker(m_server->lastSession());  // the call has been read
            QVERIFY(m_alerts.isEmpty());
        } else {
            QTRY_COMPARE(m_alerts.size(), 1);
        }
        QTRY_COMPARE(m_dlb->Connected(), !closes);
        QVERIFY(!m_dlb->reconnecting());
    }

    void invitationXmlIsExact()
    {
        // Only four fields are given. The others must still be written, with "undefined" as their
        // text, and Step is a JSON number to show that it comes out as plain digits.
        QJsonObject room{{"ID", "12"}, {"RoomName", "狼 & <羊>"}, {"Step", 0}, {"Hide", "false"}};
        const QString xml = DaLaBaServerClass::ConvertToXML(room);
        QVERIFY(xml.startsWith("<ds><ID>12</ID><RoomVersion>undefined</RoomVersion><RoomName>狼 &amp; &lt;羊&gt;</RoomName>"));
        QVERIFY(xml.endsWith("<price>undefined</price><Hide>false</Hide></ds>"));
        QVERIFY(xml.contains("<Step>0</Step>"));
        // 27 fields and the enclosing ds each have one closing tag. The markup characters in the
        // room name are escaped and add none.
        QCOMPARE(xml.count("</"), 28);
    }

    void invitationsWhileDownOrInTheLobby()
    {
        // While the channel is down this is a notice, not an alert; once connected, the missing
        // room is what stops the invitation and it becomes an alert.
        m_dlb->YaoQing(7, "乙");
        QCOMPARE(m_notices, QStringList{"系统检测到您暂未连接到大喇叭服务器，暂时无法发送邀请，请稍候重试！"});
        connectAndWait();
        m_dlb->YaoQing(7, "乙");
        QCOMPARE(m_alerts, QStringList{"您当前在大厅，无法邀请好友游戏"});
    }

    void acceptedInvitationEntersTheRoomTheServiceNames()
    {
        QString asked;
        // Keeps the room number and user key of the request, to show that the client looks the
        // room up itself.
        m_web.setAnswer("ClientRoom.GetRoomInfo", [&](const FakeRequest& r) {
            asked = QString::fromLatin1(r.query("roomid") + "|" + r.query("uk"));
            return QByteArray("<NewDataSet><ds><ID>77</ID><RoomName>真房间</RoomName><ServerIP>127.0.0.2</ServerIP>"
                              "<FMSServer>voice.local</FMSServer><Password></Password></ds></NewDataSet>");
        });
        connectAndWait();
        // Differs from the service's reply in name, servers and password, so each value checked
        // below shows which of the two it came from.
        const QString xml = "<ds><ID>77</ID><RoomName>假房间</RoomName><ServerIP>evil.example</ServerIP>"
                            "<FMSServer>evil.example</FMSServer><Password>pw</Password></ds>";
        m_server->callClient(m_server->lastSession(), "OnYaoQing", {str("甲"), AmfValue::xml(xml)});
        QTRY_COMPARE(m_asked, QStringList{"接受邀请|[甲]邀请你加入房间[假房间]，是否接受邀请?"});
        // Shown first, so that finding it hidden at the end means something.
        m_view->home.show();
        m_questions[0](true);
        QTRY_COMPARE(m_entered.size(), 1);
        QCOMPARE(asked, QString("77|UK-1"));
        QCOMPARE(m_entered[0].value("ServerIP").toString(), QString("127.0.0.2"));
        QCOMPARE(m_entered[0].value("FMSServer").toString(), QString("voice.local"));
        // The one value taken from the invitation; both servers come from the service's reply.
        QCOMPARE(m_entered[0].value("Password").toString(), QString("pw"));
        // The default is true, so a missing key fails here as well as a wrong one.
        QCOMPARE(m_entered[0].value("AutoJoin").toBool(true), false);
        QVERIFY(!m_view->home.isVisible());
        QCOMPARE(m_view->leaves, 0);  // the room screen was not showing
    }

    // Any player may send invitations without end: one box is on show over the window, a few
    // wait behind it, and one sender has one invitation pending however many it sends.
    void anInvitationFloodShowsOneBoxAtATime()
    {
        QWidget window;
        window.resize(640, 960);
        window.show();
        Alert::setHost(&window);
        // Starts from the hooks init() set and replaces only the question, so alerts and notices
        // still go to the lists.
        DaLaBaServerClass::Hooks hooks = m_dlb->hooks();
        hooks.ask = [](const QString& message, const QString& title, std::function<void(bool)> answer) -> QObject* {
            return Alert::show(message, title, Alert::alertYesOrNo, nullptr,
                               [answer](const AlertEvent& event) { answer(event.type == Alert::YES); }, true);
        };
        m_dlb->setHooks(hooks);
        connectAndWait();
        const int id = m_server->lastSession();
        const AmfValue room = AmfValue::xml("<ds><ID>5</ID><RoomName>房</RoomName></ds>");
        for (int i = 0; i < 5; ++i)
            m_server->callClient(id, "OnYaoQing", {str("甲"), room});
        // Three times what may wait, so most of these senders cannot get a place.
        const int others = 3 * FriendInvitations::MaxWaiting;
        for (int i = 0; i < others; ++i)
            m_server->callClient(id, "OnYaoQing", {AmfValue::string(QString("乙%1").arg(i)), room});
        // The order marker: a line sent after the invitations.
        m_server->callClient(id, "onposting", {AmfValue::object({{"user", str("丙")}, {"text", str("marker")},
                                                                  {"type", AmfValue::integer(2)}})});
        QTRY_VERIFY(!m_dlb->messages.isEmpty() && m_dlb->messages.last().value("msg") == "marker");
        // Counts only boxes that are open and visible, as a closed one may stay a child of the
        // window for a while.
        const auto open = [&window] {
            QList<AlertShow*> shown;
            for (AlertShow* box : window.findChildren<AlertShow*>())
                if (box->isOpen() && box->isVisible())
                    shown << box;
            return shown;
        };
        QStringList asked;
        // Each round finds exactly one box, notes its question and declines it. It ends after the
        // first box and a full queue, 1 + MaxWaiting in all, and leaves before waiting for a next
        // one that will not come.
        for (;;) {
            const QList<AlertShow*> boxes = open();
            QCOMPARE(boxes.size(), 1);
            asked << boxes[0]->message();
            // What the player sees at the box's middle is the box.
            const QPoint middle = boxes[0]->geometry().center();
            // childAt() gives the topmost child at that point, either the box itself or something
            // inside it. Any other widget there would mean the box is covered.
            QWidget* atMiddle = window.childAt(middle);
            QVERIFY(atMiddle == boxes[0] || boxes[0]->isAncestorOf(atMiddle));
            boxes[0]->onNo();
            if (asked.size() == 1 + FriendInvitations::MaxWaiting)
                break;
            QTRY_VERIFY(open().size() == 1 && open()[0] != boxes[0]);
        }
        QCOMPARE(asked.first(), QString("[甲]邀请你加入房间[房]，是否接受邀请?"));
        // The last question is from the last sender, so a full queue makes room for newer
        // invitations instead of turning them away.
        QCOMPARE(asked.last(), QString("[乙%1]邀请你加入房间[房]，是否接受邀请?").arg(others - 1));
        QCOMPARE(asked.filter("[甲]").size(), 1);
        QTRY_COMPARE(window.findChildren<AlertShow*>().size(), 0);
        // The window is local to this case, so the host is cleared before it goes out of scope.
        Alert::setHost(nullptr);
    }

    void invitationEdges()
    {
        m_web.setReply("ClientRoom.GetRoomInfo", "");
        connectAndWait();
        const int id = m_server->lastSession();
        // Declined, or lapsed: nothing happens.
        m_server->callClient(id, "OnYaoQing", {str("甲"), AmfValue::xml("<ds><ID>5</ID></ds>")});
        QTRY_COMPARE(m_questions.size(), 1);
        m_questions[0](false);
        // Playing a running game: the room screen refuses to leave; nothing is fetched.
        m_view->room.show();
        // The room screen is showing and says no. The invitation then ends after that one request.
        m_view->allowLeave = false;
        m_dlb->AcceptYaoQing("<ds><ID>5</ID></ds>");
        QCOMPARE(m_view->leaves, 1);
        // A room number that is not an integer is ignored.
        m_view->allowLeave = true;
        // The refusal is lifted first, so the malformed number alone is what keeps the request
        // count unchanged.
        const qsizetype before = m_web.requestLines().size();
        m_dlb->AcceptYaoQing("<ds><ID>5;drop</ID></ds>");
        QCOMPARE(m_web.requestsBeforeMarker().size(), before);
        // An empty reply shows the lobby.
        m_dlb->AcceptYaoQing("<ds><ID>5</ID></ds>");
        // The empty reply set at the top describes no room, so nobody is entered anywhere and the
        // player lands in the lobby.
        QTRY_COMPARE(m_view->lobbies, 1);
        QVERIFY(m_entered.isEmpty());
        // Refused invitations are not even asked.
        GlobalObject::GlobalSO()->setValue("JuJueYaoQing", true);
        m_server->callClient(id, "OnYaoQing", {str("甲"), AmfValue::xml("<ds><ID>5</ID></ds>")});
        m_server->callsBeforeMarker(id);  // the call has been read
        // Still only the question from the start of the case; AcceptYaoQing() was called directly
        // and asks none.
        QCOMPARE(m_questions.size(), 1);
    }
};

QTEST_MAIN(tst_DaLaBaServerClass)
#include "tst_DaLaBaServerClass.moc"
