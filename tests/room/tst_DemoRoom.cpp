// The local backend's demo room, entered by the room screen over the real protocol.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "DemoData.h"
#include "DemoGifts.h"
#include "DemoRoom.h"
#include "FakeRtmpServer.h"
#include "RoomTestKit.h"
#include "SeatActionsKit.h"
#include "platform/Microphone.h"
#include "platform/NetStream.h"
#include "seats/GameAudio.h"
#include "seats/RoomUser_ShuPing.h"
#include "shop/ShopList.h"
#include "shop/gift.h"

using namespace RoomTestKit;

// Plays a player's visits to a demo room: the room screen talks to a DemoRoom server on a free
// port, and the tests check the log lines, the screen's state and the commands the server
// received. Most tests build a DemoTable, call start() and then show(), and wait for the entered
// line before they touch the state, because replies come in through the event loop. Sign-in and
// the static voice objects outlive a test's locals, so init() and cleanup() set and reset them
// around the test functions.
class tst_DemoRoom : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A demo room on a free port, the room screen with its prompts recorded, and the entry.
    struct DemoTable {
        // The number is picked first and then given to the demo, which works only because number
        // is declared before demo: members are initialised in declaration order.
        explicit DemoTable(const QString& password = QString())
            : number(DemoRoom::freeNumbers(1))
            , demo(number, password)
        {
        }
        // False means no free number was found or the server did not start. The prompts are
        // installed here, before show(), so an alert raised during entry is already recorded.
        bool start()
        {
            if (number <= 0 || !demo.start())
                return false;
            prompts.install(room);
            return true;
        }
        // The ID is inserted last and replaces one given by the caller, so the screen enters this
        // demo's room whatever the other columns say.
        void show(QJsonObject columns = {})
        {
            columns.insert("ID", QString::number(number));
            room.Show(roomFor(*demo.server(), columns));
        }
        // Members are destroyed in reverse order, so the room screen goes before the demo server
        // it talks to. The tests also unpack these members by position.
        const int number;
        DemoRoom demo;
        roomphone room;
        Prompts prompts;
    };

private slots:
    void init()
    {
        signIn(m_dir);
        GlobalObject::setUserKey(QString::fromLatin1(DemoData::userKey));
    }
    // Runs after a failed test too, when the test's local screen and servers are already gone. A
    // tone source or voice link left here would reach the next test.
    void cleanup()
    {
        GameAudio::tearDown();
        Microphone::clearTestSources();
        GlobalObject::tearDown();
    }

    void enterSitAndChat()
    {
        DemoTable t;
        QVERIFY(t.start());
        // The names bind to DemoTable's members in declaration order and refer to t itself, not to
        // a copy. Adding or moving a member means changing these lines in the tests.
        auto& [number, demo, room, prompts] = t;
        t.show();
        QTRY_COMPARE(countLine(room.publicLog(), enteredLine), 1);
        QCOMPARE(room.state().roomusers.size(), 4);
        QVERIFY(room.state().UserInfo);
        // Position 0 is a viewer without a seat, which is why the ready button is the one on top.
        QCOMPARE(RoomState::position(*room.state().UserInfo), 0);
        QVERIFY(onTop(room, room.controls().btnReady));

        QTest::mouseClick(room.controls().btnReady, Qt::LeftButton);
        // The whole list is compared, so an extra command sent during entry or by the click would
        // fail here.
        QCOMPARE(sentSoFar(room, *demo.server()), (QStringList{"INROOM", "READY"}));
        // The ID travels as a string; the JSON number 10001 would not compare equal.
        QCOMPARE(demo.server()->received().last().message.value("data"), QJsonValue("10001"));
        QVERIFY(room.ToHall());
        QTRY_COMPARE(demo.server()->commands().last(), QStringLiteral("CLOSE"));
        // Asked last, so it covers the visit from entry to CLOSE.
        QVERIFY(demo.server()->scriptErrors().isEmpty());
    }

    // A new player's first visit to a voice room: the backend's relay carries the test.
    void microphoneTestInAVoiceRoom()
    {
        const int number = DemoRoom::freeNumbers(1);
        QVERIFY(number > 0);
        DemoRoom demo(number, QString());
        QVERIFY(demo.start());
        // The relay must listen before the room is shown, since its port is written into the
        // FMSServer column.
        FakeRtmpServer relay;
        QVERIFY(relay.listen());
        Microphone::setTestSources({{"Tone 440 Hz", 440, QString(), false}});
        roomphone room;
        Prompts prompts;
        prompts.install(room);
        room.Show(roomFor(*demo.server(), {{"ID", QString::number(number)}, {"AudioType", "1"},
                                           {"FMSServer", QStringLiteral("127.0.0.1:%1").arg(relay.port())}}));
        // The test button is clicked only once the voice link is up; the stream is published over
        // that link.
        QTRY_COMPARE(countLine(room.publicLog(), "成功连接到语音服务器"), 1);

        QTest::mouseClick(room.controls().btnTestVideo, Qt::LeftButton);
        QTest::mouseClick(room.controls()._roomphone_Button21, Qt::LeftButton);
        // The stream path is made of the room number and the player's ID, so it differs with the
        // free number found.
        const QString published = QStringLiteral("quorvelvideo/%1/stream10001").arg(number);
        QTRY_VERIFY(relay.session(relay.lastSession())->publishing.values().contains(published));
        // A published stream could still be silent; more than ten audio messages show that the
        // tone is really flowing.
        QTRY_VERIFY(relay.session(relay.lastSession())->audioMessages > 10);
        QVERIFY(room.publicLog()->lines().contains("<font color=\"#ffff00\">开始发布语音，请说话！</font>"));

        QTest::mouseClick(room.controls().btnEndFayan, Qt::LeftButton);
        QTRY_COMPARE(countLine(room.publicLog(), "您结束了语音测试！"), 1);
        QVERIFY(!GameAudio::PublishStream()->publishing());
        QVERIFY(onTop(room, room.controls().btnTestVideo));
        QVERIFY(prompts.alerts.isEmpty());
        // The room server hears only the start and end of the test; the sound itself goes to the
        // relay.
        QCOMPARE(sentSoFar(room, *demo.server()), (QStringList{"INROOM", "TESTVIDEO", "TESTVIDEOEND"}));
    }

    void hostStartsAWholeDemoGame()
    {
        DemoTable t;
        // Set before the start, so that the whole game can finish inside the 20-second wait below.
        t.demo.setTimeScale(0.01);
        QVERIFY(t.start());
        auto& [number, demo, room, prompts] = t;
        t.show({{"RoomVersion", "4"}});
        QTRY_COMPARE(countLine(room.publicLog(), enteredLine), 1);
        QTest::mouseClick(room.controls().btnReady, Qt::LeftButton);
        // Seated, the newcomer hosts the demo table and may start.
        QTRY_VERIFY(onTop(room, room.controls().btnStart));
        QTest::mouseClick(room.controls().btnStart, Qt::LeftButton);
        // Starting fills the table from the four users seen at entry to the twelve the game seats.
        QTRY_COMPARE(room.state().roomusers.size(), 12);
        QTRY_VERIFY(room.publicLog()->lines().contains("现在该您发言，请发言！"));
        // The same button that ends a microphone test ends the speech here, and the server gets
        // FAYANEND, checked below.
        QTest::mouseClick(room.controls().btnEndFayan, Qt::LeftButton);
        // The default wait of five seconds is too short a limit for a whole game, so this one
        // names its own.
        QTRY_VERIFY_WITH_TIMEOUT(room.publicLog()->lines().contains("狼人玩家集体投降，好人胜利！"), 20000);
        const QStringList lines = room.publicLog()->lines();
        QVERIFY(lines.contains("第 2 天"));
        QVERIFY(lines.contains("新月卡公布中，请仔细查看新月卡！"));
        QCOMPARE(room.controls().lbIdentity->text(), QStringLiteral("旁观者"));
        QVERIFY(onTop(room, room.controls().btnReady));
        QVERIFY(demo.server()->commands().contains("FAYANEND"));
        room.Dispose();
    }

    // Before a game the seated viewer hosts: a chosen seat, a kick, a grab and the quick replies
    // all come back from the demo table as a real one answers them.
    void seatsKickAndGrabAtTheDemoTable()
    {
        DemoTable t;
        QVERIFY(t.start());
        auto& [number, demo, room, prompts] = t;
        t.show();
        QTRY_COMPARE(countLine(room.publicLog(), enteredLine), 1);
        room.operations().ZhanWei(15); // the demo game seats twelve
        QTRY_COMPARE(countLine(room.publicLog(), "没有座位了"), 1);
        // Seat 4 is free and within the twelve, so this request succeeds where seat 15 was
        // refused.
        room.operations().ZhanWei(4);
        QTRY_COMPARE(room.state().ownPosition(), 4);
        room.operations().DoKick(20002);
        QTRY_COMPARE(countLine(room.publicLog(), "[小桃红]被房主踢出了房间！ "), 1);
        QTRY_COMPARE(room.state().roomusers.size(), 3);
        // A VIP grabs the hunter's seat; the hunter gets seat 4.
        room.state().UserInfo->insert("User", QJsonObject{{"UserLevel", "1"}});
        room.operations().DoQiangWei(20003);
        QTRY_COMPARE(room.state().ownPosition(), 5);
        QCOMPARE(countLine(room.publicLog(), "[月下独行]抢了[老猎人]的位置！ "), 1);
        // The tiles are indexed from zero: players.at(3) is seat 4, where the hunter lands after
        // the viewer moves from 4 to 5.
        QCOMPARE(room.controls().players.at(3)->userinfo().value_or(QJsonObject()).value("UserID"), QJsonValue(20003));
        // No question is open at this table, so the flag and the button are set by hand to make
        // the quick reply possible.
        room.state().YesNo = true;
        room.controls().btnYes->show();
        QTest::mouseClick(room.controls().btnYes, Qt::LeftButton);
        QTRY_COMPARE(demo.server()->commands().last(), QStringLiteral("PUBLICMESSAGE"));
        QCOMPARE(countLine(room.publicLog(), "月下独行:YES！"), 1);
        QVERIFY(prompts.alerts.isEmpty());
        room.Dispose();
    }

    void wrongPasswordGoesBackToTheLobby()
    {
        DemoTable t(QStringLiteral("888"));
        QVERIFY(t.start());
        auto& [number, demo, room, prompts] = t;
        // The spy is attached before the entry begins, so the signal cannot be missed.
        QSignalSpy hall(&room, &roomphone::hallRequested);
        // The room was made with password 888 and the entry gives 123, so the server refuses it.
        t.show({{"Password", "123"}});
        QTRY_COMPARE(hall.size(), 1);
        QCOMPARE(prompts.alerts, QStringList{"房间密码错误，无法进入房间！"});
    }

    // The backend's gift list in the picker, and the demo table announcing the gift sent.
    void giftFromTheBackendReachesTheTable()
    {
        DemoTable t;
        QVERIFY(t.start());
        auto& [number, demo, room, prompts] = t;
        t.show();
        QTRY_COMPARE(countLine(room.publicLog(), enteredLine), 1);
        GlobalObject::LoginUser()->setGold("100");
        gift* picker = room.controls().comgift;
        picker->Show(room.state().roomusers.at(1));
        // The list goes straight to the reply handler. Row 0 is the rose at 10 gold, within the
        // 100 set above.
        picker->GetGiftsBack(QString::fromUtf8(DemoGifts::gifts()));
        QCOMPARE(picker->listcom->count(), 4);
        QCOMPARE(picker->listcom->item(0)->text(), QStringLiteral("玫瑰[10金币]"));
        picker->listcom->setCurrentRow(0);
        picker->btnConfirm_clickHandler();
        // The demo table announces the gift to everybody, and the table writes the line.
        const QString receiver = RoomState::nickName(room.state().roomusers.at(1));
        // Log lines hold markup, so the nickname is escaped before it is looked for. Only the part
        // after the sender's name is matched.
        QTRY_VERIFY(room.publicLog()->lines().join('\n').contains(
            QStringLiteral(" 给 ") + receiver.toHtmlEscaped() + QStringLiteral(" 赠送了礼物[玫瑰]")));
        const FakeRoomFrame* sent = nullptr;
        for (const FakeRoomFrame& frame : demo.server()->received())
            if (frame.command() == QLatin1String("GIFT"))
                sent = &frame;
        // The loop leaves the last GIFT frame, or null if none came, so this stops the test before
        // the pointer is used.
        QVERIFY(sent);
        const QJsonObject data = SeatActionsKit::dataObject(sent->message);
        QCOMPARE(data.value("TargetUser").toInt(), 20002);
        // The gift's full record of eleven fields is sent, not just its ID.
        QCOMPARE(data.value("Gift").toObject().size(), 11);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_DemoRoom)
#include "tst_DemoRoom.moc"
