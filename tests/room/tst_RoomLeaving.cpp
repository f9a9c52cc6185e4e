// Leaving the room: the refusal during a living game, CLOSE, the idle exit on the injected
// clock, the back key, the teardown; plus the screen's defaults and the penalty notice.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "RoomTestKit.h"
#include "platform/Device.h"
#include "platform/Timer.h"

using namespace RoomTestKit;

// Drives one room screen against a fake server and checks each way out of the room from both ends:
// the alerts, signals and state left on the client, and the list of commands the server received.
// A test normally enters with a snapshot, which fixes the viewer's seat, life and game step, then
// triggers the exit and waits for the server to see the disconnect before it compares commands.
// Waiting matters because signals arrive at once while commands still have to cross the link.
// Entering again on the same screen shows that leaving or disposing is not final.
class tst_RoomLeaving : public QObject, private Screen {
    Q_OBJECT

    // Moves the injected clock a minute at a time.
    void minutes(int n)
    {
        for (int i = 0; i < n; ++i)
            clock->advance(60000);
    }

private slots:
    // The idle exit runs on the injected clock.
    void init() { QVERIFY(open(true)); }
    void cleanup() { close(); }

    void freshScreenDefaults()
    {
        // These hold before any snapshot arrives: UserInfo already exists but is empty, while
        // RoomInfo is still null, so code running this early must test RoomInfo first.
        const RoomState& s = room->state();
        QVERIFY(s.cantouxiang && s.YesNo);
        QVERIFY(!s.hadaction && !s.hadduren && !s.hadjiuren && !s.beiyu && !s.chahua && !s.hadvote && !s.hadfayan);
        QCOMPARE(s.index(), 0);
        QCOMPARE(s.TuoGuanCiShu, 0);
        QVERIFY(s.UserInfo && s.UserInfo->isEmpty());
        QVERIFY(!s.RoomInfo);
        QCOMPARE(room->MoonTimer->delay(), 15000);
        QCOMPARE(room->jichengtimer->delay(), 40000);
        QCOMPARE(room->qiangbitimer->repeatCount(), 1);
        // The idle timer does not exist yet; it is there once the room has been entered and is
        // gone again when the check ends.
        QVERIFY(!room->autoexittimer && !room->txtimer && !room->centtimer);
    }

    // Refusal takes a seat, a living player and a running game together. The first row has all
    // three; the others each lack one: life, seat (position 0) or a started game (step 0).
    void leaving_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("alive");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("living seated player, running game") << 3 << true << 1 << false;
        QTest::newRow("dead player, running game") << 3 << false << 2 << true;
        QTest::newRow("spectator, running game") << 0 << true << 2 << true;
        QTest::newRow("seated, waiting room") << 3 << true << 0 << true;
    }
    void leaving()
    {
        QFETCH(int, position);
        QFETCH(bool, alive);
        QFETCH(int, step);
        QFETCH(bool, allowed);
        QVERIFY(enter(snapshot(QJsonArray{seat(viewerId, position, 5, alive)}, step, 1)));
        QSignalSpy hall(room.get(), &roomphone::hallRequested);
        // Set up before ToHall(), or a quick disconnect could be missed and the wait below would
        // time out.
        QSignalSpy gone(server.get(), &FakeRoomServer::clientDisconnected);
        QCOMPARE(room->ToHall(), allowed);
        if (!allowed) {
            QCOMPARE(prompts.alerts, QStringList{"您正在游戏中，无法返回大厅"});
            QVERIFY(room->oSocket()->connected());
            QVERIFY(room->state().RoomInfo);
            QCOMPARE(hall.size(), 0);
            // The link stays open after a refusal, so there is no disconnect to wait for;
            // sentSoFar tells what has gone out up to now.
            QCOMPARE(sentSoFar(*room, *server), QStringList{"INROOM"});
            return;
        }
        QCOMPARE(hall.size(), 1);
        // The room closes its link after CLOSE: once the server sees the end, all has come.
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(server->commands(), (QStringList{"INROOM", "CLOSE"}));
        QCOMPARE(server->received().last().message.value("data"), QJsonValue(""));
        QVERIFY(!room->oSocket());
        QVERIFY(room->isHidden());
    }

    void noCloseAfterTheServerClosed()
    {
        // The same living, seated viewer at step 1 that leaving() sees refused, so the lost link
        // alone makes the difference.
        QVERIFY(enter(snapshot(QJsonArray{seat(viewerId, 3, 5, true)}, 1, 1)));
        server->closeClient();
        // The room must have noticed the loss before ToHall() is called; until then it still
        // counts as connected and would refuse.
        QTRY_COMPARE(countLine(room->publicLog(), lostLine), 1);
        // With the link down even a living player may leave, and nothing is sent.
        QVERIFY(room->ToHall());
        QVERIFY(!room->oSocket());
        QVERIFY(enterAgain());
        // The server's list runs on across connections: two INROOM with no CLOSE between them
        // prove that leaving sent nothing.
        QCOMPARE(server->commands(), (QStringList{"INROOM", "INROOM"}));
        QCOMPARE(server->connections(), 2);
    }

    // A question left unanswered counts as a no: the player stays.
    void backToHallAsksFirst_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("left");
        QTest::newRow("yes") << true << true << true;
        QTest::newRow("no") << true << false << false;
        QTest::newRow("left unanswered") << false << false << false;
    }
    void backToHallAsksFirst()
    {
        QFETCH(bool, answered);
        QFETCH(bool, yes);
        QFETCH(bool, left);
        QVERIFY(enter(snapshot(QJsonArray{seat(viewerId, 0)})));
        prompts.answerQuestions = answered;
        prompts.answer = yes;
        QSignalSpy hall(room.get(), &roomphone::hallRequested);
        QTest::mouseClick(room->controls().btnHall, Qt::LeftButton);
        QCOMPARE(prompts.questions, QStringList{"确定要返回大厅吗?"});
        QCOMPARE(hall.size(), left ? 1 : 0);
    }

    void backKeyLeavesTheRoom()
    {
        QVERIFY(enter(snapshot(QJsonArray{seat(viewerId, 0)})));
        Device device;
        device.attach(room.get());
        connect(&device, &Device::backKey, room.get(), &roomphone::OnBackKey);
        QSignalSpy hall(room.get(), &roomphone::hallRequested);
        // Escape typed into the room reaches OnBackKey by way of Device's backKey signal,
        // connected above.
        QTest::keyClick(room.get(), Qt::Key_Escape);
        QCOMPARE(hall.size(), 1);
        QTRY_COMPARE(server->commands(), (QStringList{"INROOM", "CLOSE"}));
    }

    // The exit comes on the first minute past the limit: 3 + 1 = 4 standing, 10 + 1 = 11 seated. A
    // chat at minute 9 starts the count again, giving 9 + 11 = 20.
    void idleExit_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("chatAtMinute"); // -1: silent
        QTest::addColumn<int>("exitAtMinute");
        QTest::addColumn<QString>("message");
        QTest::newRow("standing") << 0 << -1 << 4 << "系统检测到您超过3分钟没有入座，自动退出房间";
        QTest::newRow("seated") << 5 << -1 << 11 << "系统检测到您超过10分钟占位没有活动，自动退出房间";
        QTest::newRow("seated, chat at minute 9") << 5 << 9 << 20 << "系统检测到您超过10分钟占位没有活动，自动退出房间";
    }
    void idleExit()
    {
        QFETCH(int, position);
        QFETCH(int, chatAtMinute);
        QFETCH(int, exitAtMinute);
        QFETCH(QString, message);
        QVERIFY(enter(snapshot(QJsonArray{seat(viewerId, position)})));
        QSignalSpy hall(room.get(), &roomphone::hallRequested);
        // Stops one minute short of the exit, so an early exit fails here with its minute named;
        // the single step after the loop must then bring it.
        for (int minute = 1; minute < exitAtMinute; ++minute) {
            minutes(1);
            QVERIFY2(hall.isEmpty(), qPrintable(QStringLiteral("left at minute %1").arg(minute)));
            if (minute == chatAtMinute)
                room->sendCommand("PUBLICMESSAGE", "still here");
        }
        minutes(1);
        QCOMPARE(hall.size(), 1);
        QCOMPARE(prompts.alerts, QStringList{message});
        QVERIFY(!room->autoexittimer);
        QTRY_COMPARE(server->commands().last(), QStringLiteral("CLOSE"));
    }

    void idleCheckEndsWhenTheGameStarts()
    {
        QVERIFY(enter(snapshot(QJsonArray{seat(viewerId, 0)})));
        QVERIFY(room->autoexittimer);
        // Set straight in the state with no server command, so it is the next tick of the check
        // that has to find the game started and drop the timer.
        room->state().RoomInfo->setStep(1);
        minutes(1);
        QVERIFY(!room->autoexittimer);
        // Far beyond the 3 minutes after which a standing viewer would have been sent out.
        minutes(30);
        QVERIFY(prompts.alerts.isEmpty());
        QVERIFY(room->state().RoomInfo);
    }

    void disposeStopsEverythingAndSendsNothing()
    {
        QVERIFY(enter(snapshot(QJsonArray{seat(viewerId, 2)})));
        int closedVoice = 0, cleared = 0, laterParts = 0;
        room->operations().closeVoice = [&] { ++closedVoice; };
        room->operations().ClearAvatar = [&] { ++cleared; };
        room->operations().onDispose = [&] { ++laterParts; };
        // Started, like the button shown below, so that finding them stopped and hidden afterwards
        // proves Dispose() did it.
        for (Timer* t : {room->MoonTimer, room->actiontimer, room->CenterTextTimer, room->jichengtimer, room->qiangbitimer})
            t->start();
        room->controls().btnYes->show();
        QSignalSpy gone(server.get(), &FakeRoomServer::clientDisconnected);
        room->Dispose();
        for (Timer* t : {room->MoonTimer, room->actiontimer, room->CenterTextTimer, room->jichengtimer, room->qiangbitimer})
            QVERIFY(!t->running());
        QVERIFY(!room->autoexittimer);
        QVERIFY(!room->state().UserInfo && !room->state().RoomInfo && room->state().roomusers.isEmpty());
        QVERIFY(room->controls().btnYes->isHidden());
        QCOMPARE(closedVoice, 1);
        QCOMPARE(cleared, 1);
        QCOMPARE(laterParts, 1);
        const int index = room->index();
        room->sendCommand("PUBLICMESSAGE", "after");
        QCOMPARE(room->index(), index + 1); // the counter is kept, nothing goes out
        // Longer than either idle limit. The lost-link line must stay away too, since the room
        // closed the link itself.
        minutes(20);
        QCOMPARE(countLine(room->publicLog(), lostLine), 0);
        // The room closed its link: once the server sees the end, all it wrote has come.
        QTRY_COMPARE(gone.size(), 1);
        // Unlike ToHall(), Dispose() ends the link without a CLOSE.
        QCOMPARE(server->commands(), QStringList{"INROOM"});
        QVERIFY(enterAgain());
        QCOMPARE(server->commands(), (QStringList{"INROOM", "INROOM"}));
        QCOMPARE(server->connections(), 2);
    }

    // Type and Pos may come as numbers or as strings, and both forms give the same kind of line. A
    // Type other than 1 or 2 writes nothing.
    void penaltyNotice_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("line");
        QTest::newRow("silence") << QJsonObject{{"Type", 1}, {"Pos", 5}, {"Score", 20}}
                                 << "<font color=\"#ffff00\" >[5]号玩家由于黑麦，被系统惩罚，扣20分！</font> ";
        QTest::newRow("autopilot") << QJsonObject{{"Type", "2"}, {"Pos", "12"}, {"Score", 3}}
                                   << "<font color=\"#ffff00\" >[12]号玩家由于托管自动出局，被系统惩罚，扣3分！</font> ";
        QTest::newRow("other type") << QJsonObject{{"Type", 3}, {"Pos", 5}, {"Score", 20}} << "";
    }
    void penaltyNotice()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, line);
        const int before = room->publicLog()->lines().size();
        // Handed over as the text of a whole command, bypassing the server; no snapshot has been
        // entered, so the notice must not depend on one.
        room->OnCommand(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"command", "KOUFEN"}, {"data", data}}).toJson(QJsonDocument::Compact)));
        if (line.isEmpty()) {
            QCOMPARE(room->publicLog()->lines().size(), before);
        } else {
            // The log keeps its newest line first.
            QCOMPARE(room->publicLog()->lines().first(), line);
        }
    }

    void emptyCommandText()
    {
        // A null text, which is also empty, ends in an alert to the player.
        room->OnCommand(QString());
        QCOMPARE(prompts.alerts, QStringList{"没有命令"});
    }
};

QTEST_MAIN(tst_RoomLeaving)
#include "tst_RoomLeaving.moc"
