#include <QtTest>

#include "FakeRtmpServer.h"
#include "app/Alert.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "app/User.h"
#include "channels/DaLaBaServerClass.h"
#include "platform/Device.h"
#include "platform/ManualClock.h"
#include "shell/main.h"

// The real-time channels as the first view drives them across sign-ins and sign-outs, against
// the fake RTMP service.
class tst_ChannelsAcrossSignIn : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        AppConfig config;
        config.dataDir = m_data->path();
        config.webHost = "127.0.0.1:9";  // nothing answers: requests fail quietly
        config.downloadHost = "127.0.0.1:9";
        AppConfig::setCurrent(config);
        Size::setClient(640, 960);
        m_window = std::make_unique<QWidget>();
        m_window->resize(640, 960);
        Alert::setHost(m_window.get());
        m_alerts.clear();
        GlobalObject::setLoudspeakerFactory([this](QObject* parent) {
            auto* dlb = new DaLaBaServerClass(parent);
            DaLaBaServerClass::Hooks hooks;
            hooks.alert = [this](const QString& message) { m_alerts << message; };
            dlb->setHooks(hooks);
            return dlb;
        });
        m_server = std::make_unique<FakeRtmpServer>();
        QVERIFY(m_server->listen());
        m_clock = std::make_unique<ManualClock>();
        m_view = new views::main(&m_device, m_window.get());
        m_view->setGeometry(m_window->rect());
        m_window->show();
        m_view->show();
        m_view->view1_creationCompleteHandler();  // the sign-in screen signs out once
    }
    void cleanup()
    {
        m_view = nullptr;
        m_window.reset();
        m_server.reset();
        m_clock.reset();
        Alert::setHost(nullptr);
        Global::tearDown();
        GlobalObject::setLoudspeakerFactory(nullptr);
        GlobalObject::tearDown();
        Size::clear();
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
        m_server->closeSession(m_server->lastSession());
        QTRY_COMPARE(dlb->state, QString("Closed"));
        QCOMPARE(dlb->messages.last().value("msg").toString(), QString("系统检测到与大喇叭频道断开了，请刷新重连！"));
        m_clock->advance(DaLaBaServerClass::ReconnectMs);
        QTRY_COMPARE(m_server->acceptedCount(), 2);
        QTRY_COMPARE(dlb->state, QString("Success"));

        if (ending == "sign-out") {
            m_view->ReLogin();
        } else {
            m_server->callClient(m_server->lastSession(), "onclose", {AmfValue::integer(3)});
            QTRY_COMPARE(m_alerts, QStringList{"由于您的账号涉嫌违反游戏规定，已经被系统管理员禁止发大喇叭！"});
        }
        QTRY_COMPARE(dlb->state, QString("Closed"));
        QVERIFY(!dlb->reconnecting());
        m_clock->advance(4 * DaLaBaServerClass::ReconnectMs);
        QTest::qWait(50);
        QCOMPARE(m_server->sessions().size(), 0);
        QCOMPARE(m_server->acceptedCount(), 2);
    }

private:
    void signIn(int id, const QString& nick, const QString& key)
    {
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

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<FakeRtmpServer> m_server;
    std::unique_ptr<ManualClock> m_clock;
    Device m_device;
    views::main* m_view = nullptr;
    QStringList m_alerts;
};

QTEST_MAIN(tst_ChannelsAcrossSignIn)
#include "tst_ChannelsAcrossSignIn.moc"
