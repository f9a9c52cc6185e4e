/*
 * Exercises GameAudio's static calls against a local fake RTMP server, with test sources in place
 * of real microphones. init prepares clean settings, a listening server and empty lists for each
 * test; connectLikeTheRoomScreen then sets the handlers and connects. Those handlers note each
 * code and write the connection status back into GameAudio, so tests wait for a code or a status
 * before they publish or play. The results are read from the alerts, from GameAudio's streams and
 * from the calls the server's last session received.
 */
#include <QtTest>

#include "FakeRtmpServer.h"
#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Microphone.h"
#include "platform/NetConnection.h"
#include "platform/NetStream.h"
#include "platform/SharedObject.h"
#include "seats/GameAudio.h"

namespace {
// Compared as whole strings with what the alert handler receives, so a change of wording in
// GameAudio must be made here too.
const QString NoMic = "您的设备不支持麦克风，可能是没有信任quorveltak，无法启动语音，请设置自己的手机权限！";
const QString NotConnected = "暂未连接到语音服务器，无法进行语音";
} // namespace

class tst_GameAudio : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    FakeRtmpServer* m_server = nullptr;
    QStringList m_alerts;
    QStringList m_connectCodes;
    QStringList m_streamCodes;

    // Gives the first argument of each matching call in the order received. A call without
    // arguments adds an empty string, so the size still counts calls. Before there is a session
    // the list is empty, which lets callers poll.
    QStringList callsNamed(const QString& name) const
    {
        QStringList out;
        const auto* s = m_server->session(m_server->lastSession());
        if (!s)
            return out;
        for (const auto& call : s->calls)
            if (call.name == name)
                out << (call.args.empty() ? QString() : call.args[0].toString());
        return out;
    }

    // What the room screen does: Close, handlers, Connect; on success status 1 then 2.
    void connectLikeTheRoomScreen()
    {
        GameAudio::Close();
        GameAudio::setOnConnect([this](const AmfValue& info) {
            const QString code = info.property("code").toString();
            m_connectCodes << code;
            if (code == "NetConnection.Connect.Success")
                GameAudio::setConnectionStatus(2);
            else if (code != "NetConnection.Connect.Failed")
                GameAudio::setConnectionStatus(-1);
        });
        // Writes 3 for every stream event, whatever its code, so the status moves from 2 to 3 once
        // a publication has started.
        GameAudio::setOnStream([this](const AmfValue& info) {
            m_streamCodes << info.property("code").toString();
            GameAudio::setConnectionStatus(3);
        });
        GameAudio::Connect(m_server->url("quorvelvideo/123"), RemoteCallee());
    }

private slots:
    void init()
    {
        AppConfig config;
        config.dataDir = m_dir.path();
        AppConfig::setCurrent(config);
        GlobalObject::tearDown();
        // GlobalSO is opened here just to learn its file's path. The tearDown after the removal
        // drops the open object, so a YuYinJingYin or mic value from an earlier test is not
        // carried over.
        QFile::remove(GlobalObject::GlobalSO()->filePath());
        GlobalObject::tearDown();
        // The id names the published stream: 42 gives "stream42".
        GlobalObject::LoginUser()->setID(42);
        m_server = new FakeRtmpServer(this);
        QVERIFY(m_server->listen());
        m_alerts.clear();
        m_connectCodes.clear();
        m_streamCodes.clear();
        GameAudio::setAlert([this](const QString& m) { m_alerts << m; });
        // Index 0 is a working 440 Hz tone and index 1 is refused when used; any higher index has
        // no microphone.
        Microphone::setTestSources({{"Tone 440 Hz", 440, QString(), false}, {"Blocked", 440, QString(), true}});
    }

    void cleanup()
    {
        // Comes before the server is deleted, so GameAudio lets go of its link while the other end
        // still exists.
        GameAudio::tearDown();
        Microphone::clearTestSources();
        delete m_server;
        GlobalObject::tearDown();
    }

    void connectsWithTheVoiceArguments()
    {
        connectLikeTheRoomScreen();
        QTRY_COMPARE(m_connectCodes, QStringList{"NetConnection.Connect.Success"});
        const auto* s = m_server->session(m_server->lastSession());
        QCOMPARE(s->app, QString("quorvelvideo/123"));
        // The whole list is compared, so a missing null, an extra argument or a different order
        // fails.
        QVERIFY(s->connectArgs == AmfList({AmfValue::string("xyqogwuwwbx"), AmfValue::null()}));
    }

    // flag is Publish's first argument, 1 to start and 0 to stop, and mic is the microphone index.
    // An empty alert means the refusal must be silent.
    void refusals_data()
    {
        QTest::addColumn<bool>("mute");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("mic");
        QTest::addColumn<QString>("alert");
        // Status and microphone would both allow publishing here, so the setting alone causes the
        // refusal.
        QTest::newRow("muted by the setting") << true << 2 << 1 << 0 << QString();
        QTest::newRow("link not handled yet") << false << 1 << 1 << 0 << NotConnected;
        QTest::newRow("stopping while down") << false << 1 << 0 << 0 << NotConnected;
        // init sets up two sources, so index 5 is past the end.
        QTest::newRow("no microphone at that index") << false << 2 << 1 << 5 << NoMic;
        QTest::newRow("microphone refused by the system") << false << 2 << 1 << 1 << NoMic;
    }

    void refusals()
    {
        QFETCH(bool, mute);
        QFETCH(int, status);
        QFETCH(int, flag);
        QFETCH(int, mic);
        QFETCH(QString, alert);
        GlobalObject::GlobalSO()->setValue("YuYinJingYin", mute);
        connectLikeTheRoomScreen();
        // The connect handler writes status 2 itself. Waiting for it first keeps it from
        // overwriting the row's status afterwards.
        QTRY_COMPARE(m_connectCodes.size(), 1);
        GameAudio::setConnectionStatus(status);
        QVERIFY(!GameAudio::Publish(flag, mic, 50));
        QCOMPARE(m_alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
        QVERIFY(!GameAudio::PublishStream());
        // The same setting blocks listening: Play must not even create a stream.
        if (mute) {
            GameAudio::Play(1, 5);
            QVERIFY(!GameAudio::PlayStream());
        }
    }

    void noMicrophoneOnTheMachine()
    {
        // Replaces the sources from init, so the default microphone is missing too.
        Microphone::setTestSources({});
        connectLikeTheRoomScreen();
        QTRY_COMPARE(m_connectCodes.size(), 1);
        QVERIFY(!GameAudio::Publish(1));
        QCOMPARE(m_alerts, QStringList{NoMic});
    }

    void publishesTheMicrophoneOnOneStream()
    {
        connectLikeTheRoomScreen();
        QTRY_COMPARE(GameAudio::ConnectionStatus(), 2);
        QVERIFY(GameAudio::Publish(0));  // nothing to stop yet
        QVERIFY(!GameAudio::PublishStream());
        QVERIFY(GameAudio::Publish(1, 0, 80));
        Microphone* mic = Microphone::getMicrophone(0);
        // The gain is Publish's third argument; the other values checked here are ones Publish
        // sets without being asked.
        QCOMPARE(mic->gain(), 80);
        QCOMPARE(mic->codec(), QString("Speex"));
        QCOMPARE(mic->encodeQuality(), 6);
        QCOMPARE(mic->silenceLevel(), 0);
        QCOMPARE(mic->silenceTimeout(), 2000);
        QVERIFY(mic->useEchoSuppression());
        QCOMPARE(GlobalObject::GlobalSO()->value("mic").toString(), QString("Tone 440 Hz"));
        // The handler has now written status 3, so the calls below also show that Publish accepts
        // 3 as well as 2.
        QTRY_COMPARE(m_streamCodes, QStringList{"NetStream.Publish.Start"});
        QCOMPARE(callsNamed("publish"), QStringList{"stream42"});
        // The count keeps growing while the tone is captured, hence a lower bound and not an exact
        // number.
        QTRY_VERIFY(m_server->session(m_server->lastSession())->audioMessages >= 5);
        // Kept to check that stopping and starting again reuses the same stream object.
        NetStream* stream = GameAudio::PublishStream();
        QVERIFY(GameAudio::Publish(0));
        // Stopping takes effect at once, while capture after a start is waited for.
        QVERIFY(!mic->capturing());
        QVERIFY(GameAudio::Publish(1));
        QCOMPARE(GameAudio::PublishStream(), stream);
        QTRY_COMPARE(callsNamed("publish"), QStringList({"stream42", "stream42"}));
        QTRY_VERIFY(mic->capturing());
        // Publishing while already publishing ends the last publication first.
        QVERIFY(GameAudio::Publish(1));
        QTRY_COMPARE(callsNamed("publish").size(), 3);
        // One close comes from Publish(0) after the first publication and one from the restart
        // just above; the Publish(0) before anything was published sent none. The third publish
        // has already arrived, so the closes sent ahead of it have too.
        QCOMPARE(callsNamed("closeStream").size(), 2);
        QCOMPARE(callsNamed("createStream").size(), 1);
        QTRY_VERIFY(mic->capturing());
    }

    void playsOneStreamAtATime()
    {
        connectLikeTheRoomScreen();
        QTRY_COMPARE(GameAudio::ConnectionStatus(), 2);
        GameAudio::Play(0, 5);  // nothing playing: nothing happens
        QVERIFY(!GameAudio::PlayStream());
        GameAudio::Play(1, 5);
        // Follows without waiting for the first stream, so both names must reach the server in
        // order over a single createStream.
        GameAudio::Play(1, 7);
        QTRY_COMPARE(callsNamed("play"), QStringList({"stream5", "stream7"}));
        QCOMPARE(GameAudio::PlayStream()->playingName(), QString("stream7"));
        QCOMPARE(callsNamed("createStream").size(), 1);
    }

    void closeDuringTheAttemptLeavesNoLateStatus()
    {
        // Holds back the server's answer, so that Close falls in the middle of the connection
        // attempt.
        m_server->setHoldHandshake(true);
        connectLikeTheRoomScreen();
        QTRY_VERIFY(!m_server->sessions().isEmpty());
        // Read before Close, so the check below asks about this very attempt.
        const int session = m_server->lastSession();
        GameAudio::Close();
        GameAudio::Close();  // twice is harmless
        QVERIFY(!GameAudio::Connection());
        m_server->releaseHandshake();
        // A client still on the link would send its connect before it answers a ping that
        // follows the handshake's answer.
        for (const FakeRtmpServer::Call& call : m_server->callsBeforeMarkerOrClose(session))
            QVERIFY(call.name != "connect");
        QVERIFY(m_connectCodes.isEmpty());
        QCOMPARE(m_server->acceptedCount(), 0);
    }

    void closeOfALiveLinkReachesNoHandler()
    {
        connectLikeTheRoomScreen();
        QTRY_COMPARE(GameAudio::ConnectionStatus(), 2);
        QVERIFY(GameAudio::Publish(1));
        QTRY_COMPARE(m_streamCodes.size(), 1);
        GameAudio::Close();
        // The service has seen the link close; what the close left queued has run.
        QTRY_VERIFY(m_server->sessions().isEmpty());
        QCoreApplication::processEvents();
        // A close event that reached the handler would add a second code here and write -1 over
        // the status checked below.
        QCOMPARE(m_connectCodes, QStringList{"NetConnection.Connect.Success"});
        QVERIFY(!GameAudio::PublishStream() && !GameAudio::PlayStream() && !GameAudio::Connection());
        QCOMPARE(GameAudio::ConnectionStatus(), 3);  // kept, as the room screen wrote it
        // Publishing on a forgotten link reports a failure.
        QVERIFY(!GameAudio::Publish(1));
    }
};

// Runs with a core application, as nothing here needs a window.
QTEST_GUILESS_MAIN(tst_GameAudio)
#include "tst_GameAudio.moc"
