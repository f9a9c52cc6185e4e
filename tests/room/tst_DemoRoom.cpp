// uses: demo rooms
// The local backend's demo room, entered by the room screen over the real protocol.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>

#include "DemoData.h"
#include "DemoGifts.h"
#include "DemoRoom.h"
#include "FakeRtmpServer.h"
#include "RoomTestKit.h"
#include "platform/Microphone.h"
#include "platform/NetStream.h"
#include "seats/GameAudio.h"
#include "shop/ShopList.h"
#include "shop/gift.h"

using namespace RoomTestKit;

class tst_DemoRoom : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A room number whose port (19820 + number) is free right now.
    static int freeRoomNumber()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0) || probe.serverPort() <= 19820)
            return -1;
        return probe.serverPort() - 19820;
    }

private slots:
    void init()
    {
        signIn(m_dir);
        GlobalObject::setUserKey(QString::fromLatin1(DemoData::userKey));
    }
    void cleanup()
    {
        GameAudio::tearDown();
        Microphone::clearTestSources();
        GlobalObject::tearDown();
    }

    void enterSitAndChat()
    {
        const int number = freeRoomNumber();
        QVERIFY(number > 0);
        DemoRoom demo(number, QString());
        QVERIFY(demo.start());
        roomphone room;
        Prompts prompts;
        prompts.install(room);
        room.Show(roomFor(*demo.server(), {{"ID", QString::number(number)}}));
        QTRY_COMPARE(countLine(room.publicLog(), enteredLine), 1);
        QCOMPARE(room.state().roomusers.size(), 4);
        QVERIFY(room.state().UserInfo);
        QCOMPARE(RoomState::position(*room.state().UserInfo), 0);
        QVERIFY(!room.controls().btnReady->isHidden());

        QTest::mouseClick(room.controls().btnReady, Qt::LeftButton);
        QTRY_COMPARE(demo.server()->commands(), (QStringList{"INROOM", "READY"}));
        QCOMPARE(demo.server()->received().last().message.value("data"), QJsonValue("10001"));
        QVERIFY(room.ToHall());
        QTRY_COMPARE(demo.server()->commands().last(), QStringLiteral("CLOSE"));
        QVERIFY(demo.server()->scriptErrors().isEmpty());
    }

    // A new player's first visit to a voice room: the backend's relay carries the test.
    void microphoneTestInAVoiceRoom()
    {
        const int number = freeRoomNumber();
        QVERIFY(number > 0);
        DemoRoom demo(number, QString());
        QVERIFY(demo.start());
        FakeRtmpServer relay;
        QVERIFY(relay.listen());
        Microphone::setTestSources({{"Tone 440 Hz", 440, QString(), false}});
        roomphone room;
        Prompts prompts;
        prompts.install(room);
        room.Show(roomFor(*demo.server(), {{"ID", QString::number(number)}, {"AudioType", "1"},
                                           {"FMSServer", QStringLiteral("127.0.0.1:%1").arg(relay.port())}}));
        QTRY_COMPARE(countLine(room.publicLog(), "成功连接到语音服务器"), 1);

        QTest::mouseClick(room.controls().btnTestVideo, Qt::LeftButton);
        QTest::mouseClick(room.controls()._roomphone_Button21, Qt::LeftButton);
        const QString published = QStringLiteral("quorvelvideo/%1/stream10001").arg(number);
        QTRY_VERIFY(relay.session(relay.lastSession())->publishing.values().contains(published));
        QTRY_VERIFY(relay.session(relay.lastSession())->audioMessages > 10);
        QVERIFY(room.publicLog()->lines().contains("<font color=\"#ffff00\">开始发布语音，请说话！</font>"));

        QTest::mouseClick(room.controls().btnEndFayan, Qt::LeftButton);
        QTRY_COMPARE(countLine(room.publicLog(), "您结束了语音测试！"), 1);
        QVERIFY(!GameAudio::PublishStream()->publishing());
        QVERIFY(!room.controls().btnTestVideo->isHidden());
        QVERIFY(prompts.alerts.isEmpty());
        QCOMPARE(demo.server()->commands(), (QStringList{"INROOM", "TESTVIDEO", "TESTVIDEOEND"}));
    }

    void hostStartsAWholeDemoGame()
    {
        const int number = freeRoomNumber();
        QVERIFY(number > 0);
        DemoRoom demo(number, QString());
        demo.setTimeScale(0.01);
        QVERIFY(demo.start());
        roomphone room;
        Prompts prompts;
        prompts.install(room);
        room.Show(roomFor(*demo.server(), {{"ID", QString::number(number)}, {"RoomVersion", "4"}}));
        QTRY_COMPARE(countLine(room.publicLog(), enteredLine), 1);
        QTest::mouseClick(room.controls().btnReady, Qt::LeftButton);
        // Seated, the newcomer hosts the demo table and may start.
        QTRY_VERIFY(!room.controls().btnStart->isHidden());
        QTest::mouseClick(room.controls().btnStart, Qt::LeftButton);
        QTRY_COMPARE(room.state().roomusers.size(), 12);
        QTRY_VERIFY(room.publicLog()->lines().contains("现在该您发言，请发言！"));
        QTest::mouseClick(room.controls().btnEndFayan, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(room.publicLog()->lines().contains("狼人玩家集体投降，好人胜利！"), 20000);
        const QStringList lines = room.publicLog()->lines();
        QVERIFY(lines.contains("第 2 天"));
        QVERIFY(lines.contains("新月卡公布中，请仔细查看新月卡！"));
        QCOMPARE(room.controls().lbIdentity->text(), QStringLiteral("旁观者"));
        QVERIFY(!room.controls().btnReady->isHidden());
        QVERIFY(demo.server()->commands().contains("FAYANEND"));
        room.Dispose();
    }

    void wrongPasswordGoesBackToTheLobby()
    {
        const int number = freeRoomNumber();
        QVERIFY(number > 0);
        DemoRoom demo(number, QStringLiteral("888"));
        QVERIFY(demo.start());
        roomphone room;
        Prompts prompts;
        prompts.install(room);
        QSignalSpy hall(&room, &roomphone::hallRequested);
        room.Show(roomFor(*demo.server(), {{"ID", QString::number(number)}, {"Password", "123"}}));
        QTRY_COMPARE(hall.size(), 1);
        QCOMPARE(prompts.alerts, QStringList{"房间密码错误，无法进入房间！"});
    }

    // The backend's gift list in the picker, and the demo table announcing the gift sent.
    void giftFromTheBackendReachesTheTable()
    {
        const int number = freeRoomNumber();
        QVERIFY(number > 0);
        DemoRoom demo(number, QString());
        QVERIFY(demo.start());
        roomphone room;
        Prompts prompts;
        prompts.install(room);
        QList<QJsonObject> announced;
        room.dispatcher().setHandler("OnGift", [&announced](const QJsonValue& data) { announced << data.toObject(); });
        room.Show(roomFor(*demo.server(), {{"ID", QString::number(number)}}));
        QTRY_COMPARE(countLine(room.publicLog(), enteredLine), 1);
        GlobalObject::LoginUser()->setGold("100");
        gift* picker = room.controls().comgift;
        picker->Show(room.state().roomusers.at(1));
        picker->GetGiftsBack(QString::fromUtf8(DemoGifts::gifts()));
        QCOMPARE(picker->listcom->count(), 4);
        QCOMPARE(picker->listcom->item(0)->text(), QStringLiteral("玫瑰[10金币]"));
        picker->listcom->setCurrentRow(0);
        picker->btnConfirm_clickHandler();
        QTRY_COMPARE(announced.size(), 1);
        QCOMPARE(announced.first().value("SendUser").toObject().value("UserID").toInt(), viewerId);
        QCOMPARE(announced.first().value("TargetUser").toObject().value("UserID").toInt(), 20002);
        QCOMPARE(announced.first().value("Gift").toObject().value("GiftName").toString(), QStringLiteral("玫瑰"));
        QCOMPARE(announced.first().value("Gift").toObject().size(), 11);
    }
};

QTEST_MAIN(tst_DemoRoom)
#include "tst_DemoRoom.moc"
