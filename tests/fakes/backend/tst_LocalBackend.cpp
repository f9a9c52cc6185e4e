#include <QLineEdit>
#include <QtTest>

#include "FirstViewFixture.h"
#include "LocalBackend.h"
#include "channels/DaLaBaServerClass.h"
#include "lobby/homephone.h"
#include "login/login.h"
#include "platform/ImageView.h"
#include "platform/Loose.h"
#include "platform/Microphone.h"
#include "room/RoomRecord.h"
#include "seats/GameAudio.h"
#include "skins/SkinListView.h"

// The local backend on ports of its own, as it runs beside another one: a player who signs in
// there reaches the loudspeaker, the chat room, the guide channel and a voice room's voice on
// that backend's RTMP port, not on the default one.
class tst_LocalBackend : public FirstViewFixture {
    Q_OBJECT
    std::unique_ptr<LocalBackend> m_backend;

private slots:
    void cleanup()
    {
        // The view and its channels go first, while the backend they talk to still listens.
        closeWindow();
        m_backend.reset();
        GameAudio::tearDown();
        Microphone::clearTestSources();
        GlobalObject::setLoudspeakerFactory(nullptr);
    }

    void channelsAndVoiceReachTheBackendsRtmpPort()
    {
        m_backend = std::make_unique<LocalBackend>();
        LocalBackend& backend = *m_backend;
        const LocalBackend::Ports ports = LocalBackend::Ports::anyFree();
        QVERIFY(ports.firstRoom > 0);
        QVERIFY2(backend.start(ports) && backend.problems().isEmpty(), qPrintable(backend.problems().join('\n')));
        const FakeRtmpServer& rtmp = backend.rtmp();

        openWindow();
        AppConfig config = AppConfig::current();
        config.webHost = backend.webHost();
        config.downloadHost = backend.downloadHost();
        config.extraCaFile = backend.caFile();
        AppConfig::setCurrent(config);
        Microphone::setTestSources({{"Tone 440 Hz", 440, QString(), false}});
        GlobalObject::setLoudspeakerFactory([](QObject* parent) { return new DaLaBaServerClass(parent); });
        startView();
        login* signIn = m_view->loginScreen();
        QTest::keyClicks(signIn->txtun(), "demo");
        QTest::keyClicks(signIn->txtpwd(), "demo123");
        QTest::mouseClick(signIn->btnLogin(), Qt::LeftButton, {}, signIn->btnLogin()->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(m_view->homeview()->isVisible(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rtmp.acceptedSessions("dalabaserver").size(), 1, 20000);

        // The voice room of the demo lobby.
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->lobbyScreen()->rooms().isEmpty(), 20000);
        const auto rooms = m_view->lobbyScreen()->rooms();
        int row = -1;
        for (int i = 0; i < rooms.size(); ++i)
            if (Loose::asText(rooms[i]->value("RoomName")) == "语音标准局")
                row = i;
        QVERIFY(row >= 0);
        const QString voiceApp = "quorvelvideo/" + Loose::asText(rooms[row]->value("ID"));
        SkinListView* list = m_view->lobbyScreen()->roomgroup();
        const QRect box = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
        QTRY_VERIFY_WITH_TIMEOUT(m_view->roomview()->isVisible(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rtmp.acceptedSessions(voiceApp).size(), 1, 20000);

        m_view->showSystemPanel("chat");
        QTRY_COMPARE_WITH_TIMEOUT(rtmp.acceptedSessions("chatserver").size(), 1, 20000);
        m_view->showSystemPanel("zhidao");
        QTRY_COMPARE_WITH_TIMEOUT(rtmp.acceptedSessions("zhidaoserver").size(), 1, 20000);
    }
};

QTEST_MAIN(tst_LocalBackend)
#include "tst_LocalBackend.moc"
