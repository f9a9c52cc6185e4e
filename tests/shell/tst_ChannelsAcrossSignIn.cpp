/*
 * Takes the first view through sign-in, page changes and sign-out, and checks the loudspeaker,
 * chat and guide channels both in the client and on a fake RTMP server. signIn() fills in the
 * account and server addresses before it tells the view; ReLogin() signs out, and
 * showSystemPanel() opens the page whose channel is wanted. Retries, keep-alive calls and
 * time-outs run on a manual clock, so a test moves time forward itself and then waits for the
 * network to catch up.
 */
#include <QtTest>

#include "AppTestKit.h"
#include "FakeLoudspeakerService.h"
#include "FakeRtmpServer.h"
#include "FakeTalkService.h"
#include "FirstViewFixture.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "channels/ChannelLog.h"
#include "channels/ChatServerClass.h"
#include "channels/DaLaBa.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/ZhiDaoServerClass.h"
#include "channels/chat.h"
#include "channels/zhidao.h"
#include "lobby/mianban.h"
#include "skins/SkinButton.h"
#include "platform/ManualClock.h"
#include "platform/NetConnection.h"

// The real-time channels as the first view drives them across sign-ins and sign-outs, against
// the fake RTMP service.
class tst_ChannelsAcrossSignIn : public FirstViewFixture {
    Q_OBJECT
private slots:
    void init()
    {
        openWindow();
        m_alerts.clear();
        // Set before startView(), so the loudspeaker channel is built with a hook that collects
        // its alerts in m_alerts, where a test can compare them.
        GlobalObject::setLoudspeakerFactory([this](QObject* parent) {
            auto* dlb = new DaLaBaServerClass(parent);
            DaLaBaServerClass::Hooks hooks;
            hooks.alert = [this](const QString& message) { m_alerts << message; };
            dlb->setHooks(hooks);
            return dlb;
        });
        m_server = std::make_unique<FakeRtmpServer>();
        QVERIFY(m_server->listen());
        new FakeLoudspeakerService(m_server.get());
        new FakeTalkService(m_server.get());
        // The clock has to exist before the view, because the channels' timers run on it.
        m_clock = std::make_unique<ManualClock>();
        startView();
    }
    void cleanup()
    {
        // The view and its channels go first, while the service they talk to still listens.
        closeWindow();
        // The clock goes after the view whose timers use it. The factory is cleared because its
        // lambda holds this test object.
        m_server.reset();
        m_clock.reset();
        GlobalObject::setLoudspeakerFactory(nullptr);
    }

    // A drop while signed in is retried every 5 seconds, although the sign-in screen closed the
    // channel by order before; a sign-out and the service's close codes stop the retries.
    void loudspeakerRetriesOnlyADropWhileSignedIn_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("sign-out") << "sign-out";
        QTest::newRow("close code 3") << "close code 3";
    }
    void loudspeakerRetriesOnlyADropWhileSignedIn()
    {
        QFETCH(QString, ending);
        DaLaBaServerClass* dlb = GlobalObject::dlbserver();
        signIn(42, "小明", "UK-42");
        QTRY_COMPARE(dlb->state, QString("Success"));
        // Closing from the server's side looks like a lost link to the client, unlike a sign-out,
        // which the client orders itself.
        m_server->closeSession(m_server->lastSession());
        QTRY_COMPARE(dlb->state, QString("Closed"));
        QCOMPARE(dlb->messages.last().value("msg").toString(), QString("系统检测到与大喇叭频道断开了，请刷新重连！"));
        // One period brings one retry: the accepted count goes from 1, the sign-in, to 2.
        m_clock->advance(DaLaBaServerClass::ReconnectMs);
        QTRY_COMPARE(m_server->acceptedCount(), 2);
        QTRY_COMPARE(dlb->state, QString("Success"));

        if (ending == "sign-out") {
            m_view->ReLogin();
        } else {
            // Comparing the complete list also proves that the close code raised a single alert.
            m_server->callClient(m_server->lastSession(), "onclose", {AmfValue::integer(3)});
            QTRY_COMPARE(m_alerts, QStringList{"由于您的账号涉嫌违反游戏规定，已经被系统管理员禁止发大喇叭！"});
        }
        QTRY_COMPARE(dlb->state, QString("Closed"));
        QVERIFY(!dlb->reconnecting());
        // A missing retry gives nothing to wait for. The count is therefore taken before and after
        // four full periods, and equal numbers mean that no attempt was made.
        const int opened = m_server->connectionsBeforeMarker();
        m_clock->advance(4 * DaLaBaServerClass::ReconnectMs);
        QCOMPARE(m_server->connectionsBeforeMarker(), opened);
        QCOMPARE(m_server->sessions().size(), 0);
        QCOMPARE(m_server->acceptedCount(), 2);
    }

    // Chat and guide close at sign-out, guide or not; the next account connects under its own
    // key, and only a guide is in the guide channel from sign-in, kept alive every 60 seconds.
    void signOutClosesChatAndGuide()
    {
        // The last argument, 1, makes this account a guide; the players below sign in with 0.
        signIn(42, "指导员", "UK-42", 1);
        QTRY_VERIFY(guide()->Connected());  // before the page was ever opened
        m_clock->advance(ZhiDaoServerClass::AliveMs);
        QTRY_COMPARE(callsOf("zhidaoserver", "alive"), 1);
        // A second period shows that the call repeats and is not sent just once after connecting.
        m_clock->advance(ZhiDaoServerClass::AliveMs);
        QTRY_COMPARE(callsOf("zhidaoserver", "alive"), 2);
        m_view->showSystemPanel("chat");
        QTRY_VERIFY(chatClient()->Connected());
        QTRY_COMPARE(m_view->systemPanel()->comchat()->txtMessages()->lineCount(), 1);
        AppTestKit::save(*m_window, "system-panel-chat");
        m_view->showSystemPanel("zhidao");
        m_view->showSystemPanel("chat");  // a guide keeps the channel while away from the page
        QVERIFY(guide()->Connected());

        m_view->ReLogin();
        // The client's links are down as soon as ReLogin() returns, so these are plain checks. The
        // server hears of it through the socket, which is why its session count is waited for.
        QVERIFY(!chatClient()->Connected());
        QVERIFY(!guide()->Connected());
        QTRY_COMPARE(m_server->sessions().size(), 0);
        const int opened = m_server->connectionsBeforeMarker();
        m_clock->advance(ZhiDaoServerClass::AliveMs);
        QCOMPARE(m_server->connectionsBeforeMarker(), opened);  // no link comes back to call it
        // The two earlier calls are gone from this count because callsOf() looks at a live
        // session, and none is left.
        QCOMPARE(callsOf("zhidaoserver", "alive"), 0);

        signIn(7, "玩家", "UK-7", 0);
        // Waiting for the loudspeaker first shows that the sign-in has opened its links, so a
        // guide channel that is still closed means something.
        QTRY_VERIFY(GlobalObject::dlbserver()->Connected());
        QVERIFY(!guide()->Connected());
        QCOMPARE(sessionOf("zhidaoserver"), 0);
        m_view->showSystemPanel("chat");
        QTRY_VERIFY(chatClient()->Connected());
        // The second connect argument carries the user key, so this would catch a link opened with
        // the previous account's key.
        QCOMPARE(m_server->session(sessionOf("chatserver"))->connectArgs.at(1).toString(), QString("UK-7"));
        const int reopened = m_server->connectionsBeforeMarker();
        m_clock->advance(ZhiDaoServerClass::AliveMs);
        QCOMPARE(m_server->connectionsBeforeMarker(), reopened);
        QCOMPARE(callsOf("zhidaoserver", "alive"), 0);
    }

    // The administrators' ban list (other users' keys and addresses) leaves with the account.
    void banListLinesLeaveWithTheAccount()
    {
        signIn(1, "管理员", "UK-1", 0);
        DaLaBaServerClass* dlb = GlobalObject::dlbserver();
        QTRY_COMPARE(dlb->state, QString("Success"));
        // The server pushes one ban entry; its key "k9" is the text searched for from here on.
        m_server->callClient(sessionOf("dalabaserver"), "onFengList",
                             {AmfValue::array({AmfValue::object({{"type", AmfValue::integer(1)},
                                                                 {"userkey", AmfValue::string("k9")},
                                                                 {"ip", AmfValue::string("1.2.3.4")}})})});
        // The same page object is used before and after the sign-out, so old lines would still
        // show if nothing removed them.
        DaLaBa* page = m_view->systemPanel()->comdlb();
        QTRY_VERIFY(page->txtMessages()->toPlainText().contains("k9"));
        m_view->showSystemPanel("dalaba");
        AppTestKit::save(*m_window, "system-panel-dalaba");
        m_view->ReLogin();
        signIn(7, "玩家", "UK-7", 0);
        QTRY_COMPARE(dlb->state, QString("Success"));
        m_view->showSystemPanel("dalaba");
        QVERIFY(!page->txtMessages()->toPlainText().contains("k9"));
        QTest::mouseClick(page->refreshButton(), Qt::LeftButton);
        // Refreshing connects again and writes new lines. Waiting for the success line makes sure
        // the next check reads the finished text.
        QTRY_VERIFY(page->txtMessages()->toPlainText().contains("成功连接到大喇叭频道"));
        QVERIFY(!page->txtMessages()->toPlainText().contains("k9"));
        // The page could leave out a line that the channel still stores, so the stored messages
        // are checked as well.
        for (const QVariantMap& line : dlb->messages)
            QVERIFY(!line.value("msg").toString().contains("k9"));
    }

    // Attempts the service never answers end in a status of their own, so the next opening
    // connects: leaving the page, signing out, or the time-out.
    void pendingAttemptsNeverBlockTheNextOne_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("player leaves the guide page") << "leave";
        QTest::newRow("sign-out, next account") << "sign-out";
        QTest::newRow("time-out") << "time-out";
    }
    void pendingAttemptsNeverBlockTheNextOne()
    {
        QFETCH(QString, ending);
        signIn(42, "小明", "UK-42", 0);
        QTRY_COMPARE(GlobalObject::dlbserver()->state, QString("Success"));
        // Held back after the loudspeaker has connected, so the attempt that hangs first is the
        // one made by the page opened below.
        m_server->setHoldHandshake(true);
        // Leaving is tried on the guide page, since a player's guide link ends with the page; the
        // other two endings use chat.
        const QString page = ending == "leave" ? "zhidao" : "chat";
        TalkChannelClient* client = page == "zhidao" ? static_cast<TalkChannelClient*>(guide()) : chatClient();
        m_view->showSystemPanel(page);
        QVERIFY(client->connecting());
        QString key = "UK-42";
        if (ending == "leave") {
            m_view->showSystemPanel("dalaba");
        } else if (ending == "sign-out") {
            m_view->ReLogin();
            signIn(7, "玩家", "UK-7", 0);
            key = "UK-7";
        } else {
            // Moving the clock by the connection's own limit ends the attempt without a real wait.
            m_clock->advance(NetConnection::DefaultTimeoutMs);
            QTRY_COMPARE(client->state, QString("Failed"));
        }
        // Checked while the server still holds handshakes, so the old attempt was ended by the
        // client and not by a late answer.
        QVERIFY(!client->connecting());
        m_server->setHoldHandshake(false);
        m_view->showSystemPanel(page);
        QTRY_VERIFY(client->Connected());
        const QString app = page == "zhidao" ? "zhidaoserver" : "chatserver";
        // After the sign-out the key must be "UK-7"; "UK-42" would mean that the first account's
        // attempt had come through.
        QCOMPARE(m_server->session(sessionOf(app))->connectArgs.at(1).toString(), key);
    }

private:
    ChatServerClass* chatClient() const { return m_view->systemPanel()->comchat()->zdserver(); }
    ZhiDaoServerClass* guide() const { return m_view->systemPanel()->comzhidao()->zdserver(); }
    // The last accepted session of an application (0 when none).
    int sessionOf(const QString& app) const
    {
        // Sessions still waiting to be accepted are passed over. Of the rest the highest id wins,
        // whatever order they are listed in: 3 and 5 give 5.
        int found = 0;
        for (int id : m_server->sessions())
            if (m_server->session(id)->app == app && m_server->session(id)->accepted)
                found = qMax(found, id);
        return found;
    }
    int callsOf(const QString& app, const QString& name) const
    {
        // With no live session the id is 0, the lookup gives null and the result is 0. Otherwise
        // each matching name adds one.
        const FakeRtmpServer::Session* s = m_server->session(sessionOf(app));
        int n = 0;
        if (s)
            for (const auto& call : s->calls)
                n += call.name == name;
        return n;
    }

    // LoginSuccess() comes last because the channels connect with the addresses and key set here.
    // All three share one port, and the server tells them apart by application name.
    void signIn(int id, const QString& nick, const QString& key, int zdy = 0)
    {
        GlobalObject::LoginUser()->setZDY(zdy);
        const QString host = QString("127.0.0.1:%1").arg(m_server->port());
        GlobalObject::setDaLaBaServer(host);
        GlobalObject::setChatServer(host);
        GlobalObject::setZhiDaoServer(host);
        GlobalObject::setUserKey(key);
        GlobalObject::setIP("10.0.0.7");
        GlobalObject::LoginUser()->setID(id);
        GlobalObject::LoginUser()->setNickName(nick);
        m_view->LoginSuccess();
    }

    std::unique_ptr<FakeRtmpServer> m_server;
    std::unique_ptr<ManualClock> m_clock;
    QStringList m_alerts;
};

// The view is made of widgets, so this needs the full application and not the one without a GUI.
QTEST_MAIN(tst_ChannelsAcrossSignIn)
#include "tst_ChannelsAcrossSignIn.moc"
