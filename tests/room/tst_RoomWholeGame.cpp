// A whole twelve-player game over the fake room server and the real widgets, on the injected
// clock: the host starts it, two nights with their overlay, notes and a new-moon card, last
// words, the speeches with the viewer's own turn, the werewolves' surrender, the end and reset.
#include <QLabel>
#include <QLineEdit>

#include "DemoGame.h"
#include "RoomScreenFixture.h"
#include "app/Alert.h"
#include "platform/SoundEffect.h"

using namespace RoomScreenFixture;

namespace {

// Plays a scripted game beat by beat: each message goes through the server, the public log has to
// grow, the branch for that command checks logs and widgets, and then the clock moves on by the
// beat's pause. The viewer's clicks travel the other way and are read from what the server
// received. The count of nights picks the checks for the first or second night. This seat number
// goes into both the opening snapshot and the script, which must agree on where the viewer sits.
constexpr int viewerSeat = 4;

} // namespace

class tst_RoomWholeGame : public QObject {
    Q_OBJECT

private slots:
    void scriptedGameFromStartToReset()
    {
        // The record of played sounds is static and outlives any table, so it is emptied before
        // the counts at the end can mean anything.
        SoundEffect::clearPlayed();
        Table t;
        QJsonObject host = named(seat(viewerId, viewerSeat), "月下独行");
        host.insert("IsMaster", true);
        QVERIFY(t.enter(snapshot(QJsonArray{host, named(seat(20001, 1), "青衫客")}), {{"RoomVersion", "4"}}));
        t.room->show();
        t.c().btnStart->show();
        // With this answer to the three-way question, the START that goes out carries true.
        t.prompts.threeWayAnswer = Alert::NO;
        QTest::mouseClick(t.c().btnStart, Qt::LeftButton);
        QTRY_COMPARE(t.sent(), QStringList{"START"});
        QCOMPARE(t.server->received().last().message.value("data"), QJsonValue(true));

        const DemoGame game(viewerId, viewerSeat, QStringLiteral("月下独行"));
        int nights = 0;
        for (const DemoGame::Beat& beat : game.beats()) {
            // The size is taken before sending, since the message arrives asynchronously and
            // growth is the sign that it was handled. Every beat of the script therefore has to
            // log at least one line; the failure message names the command that did not.
            const qsizetype before = t.room->publicLog()->lines().size();
            t.server->send(beat.command, beat.data);
            QTRY_VERIFY2(t.room->publicLog()->lines().size() > before, qPrintable(beat.command));
            const QStringList lines = t.room->publicLog()->lines();
            if (beat.command == "START") {
                QCOMPARE(t.c().lbIdentity->text(), QStringLiteral("村民"));
                // The roles add up to the table: 3 + 1 + 1 + 1 + 1 + 1 + 4 = 12, with the three
                // absent roles listed as 0.
                QVERIFY(lines.contains("共 12 位玩家,狼人 3 人，先知 1 人，守护 1 人，女巫 1 人，爱神 1 人，村长 0 人，猎人 0 人，"
                                       "白痴 0 人，混血儿 1 人，村民 4 人"));
                QVERIFY(lines.contains("[花间酒]被系统随机分配为了流氓！大家小心被他（她）调戏！ "));
                QVERIFY(onTop(*t.room, t.c().btnTuoGuan));
                QVERIFY(!shown(t.c().btnStart));
            } else if (beat.command == "ACTIONBEGIN") {
                ++nights;
                QVERIFY(lines.contains(QStringLiteral("第 %1 天").arg(nights)));
                // The group timer is on top during the first night only; the second must start
                // without it.
                QCOMPARE(onTop(*t.room, t.c().groupTimer), nights == 1);
                if (nights == 1) {
                    QCOMPARE(t.c().labeltitle->text(), QStringLiteral("爱神活动时间"));
                    // The picture is saved for viewing by eye; no check depends on it.
                    t.room->grab().save(QDir::temp().filePath("quorvel-room-night.png"));
                }
            } else if (beat.command == "ACTIONEND" && nights == 1) {
                QCOMPARE(lines.first(), QStringLiteral("<font color=\"#ff0000\">平安夜过去了，你仍然活着</font>"));
                QCOMPARE(lines.at(1), QStringLiteral("<font color=\"#ff0000\">昨晚<font color=\"#ffff00\">[8]号玩家</font>死了</font>"));
                QVERIFY(!RoomState::alive(*t.seat(8)->userinfo()));
            } else if (beat.command == "ACTIONEND") {
                QVERIFY(lines.contains("新月卡公布中，请仔细查看新月卡！"));
                QVERIFY(onTop(*t.room, t.c().imgMoon));
            } else if (beat.command == "ACTIONYIYAN") {
                QCOMPARE(lines.first(), QStringLiteral("现在是[8]号玩家的遗言时间！"));
            } else if (beat.command == "FAYANBEGIN" && beat.ownTurn) {
                // The viewer's own turn is tested before the general FAYANBEGIN branch, which
                // would otherwise catch it and expect a disabled message box.
                QCOMPARE(lines.first(), QStringLiteral("现在该您发言，请发言！"));
                QVERIFY(t.c().txtmessage->isEnabled());
                t.c().txtmessage->setText("我是村民，过");
                QTest::mouseClick(t.c().btnSend, Qt::LeftButton);
                QVERIFY(onTop(*t.room, t.c().btnEndFayan));
                QTest::mouseClick(t.c().btnEndFayan, Qt::LeftButton);
                // The message sent just before is in the list too, so only the last command is
                // compared, and it is polled until the click has reached the server.
                QTRY_COMPARE(t.sent().value(t.sent().size() - 1), QStringLiteral("FAYANEND"));
                QVERIFY(!shown(t.c().btnEndFayan));
            } else if (beat.command == "FAYANBEGIN") {
                QVERIFY(lines.first().startsWith("现在轮到"));
                QVERIFY(!t.c().txtmessage->isEnabled());
            } else if (beat.command == "ALLTOUXIANG") {
                // The surrender kills all three werewolves at once, the same seats that the final
                // line names.
                for (int wolf : {1, 6, 9})
                    QVERIFY(!RoomState::alive(*t.seat(wolf)->userinfo()));
            } else if (beat.command == "GAMEEND") {
                QCOMPARE(lines.first(), QStringLiteral("本局狼人：[1]号、[6]号、[9]号 &amp; 好人阵营获得积分"));
                QCOMPARE(lines.at(1), QStringLiteral("狼人玩家集体投降，好人胜利！"));
                QCOMPARE(t.c().lbIdentity->text(), QStringLiteral("旁观者"));
                QVERIFY(onTop(*t.room, t.c().btnReady));
                QCOMPARE(t.room->state().RoomInfo->Step(), 0);
                t.room->grab().save(QDir::temp().filePath("quorvel-room-end.png"));
            }
            // The clock moves only after the checks, so they see the room as the message left it.
            // These pauses are also what lets timed displays such as the card run out.
            t.clock->advance(beat.pauseMs);
        }
        // Guards the branches above: with a missing night, the checks for the second one would be
        // skipped silently.
        QCOMPARE(nights, 2);
        // The card's showing ended, and every night and turn made its sound.
        QVERIFY(t.room->publicLog()->lines().contains("新月卡公布结束，你可以点“新月事件”按钮查看当前的新月事件卡！！"));
        QCOMPARE(SoundEffect::played().count("sounds/tianhei.mp3"), 2);
        QCOMPARE(SoundEffect::played().last(), QStringLiteral("sounds/end.mp3"));
        // The sent text "我是村民，过" was refused under no card; it went out before "ziwo" held.
        QVERIFY(t.sentSoFar().contains("PUBLICMESSAGE"));
    }
};

QTEST_MAIN(tst_RoomWholeGame)
#include "tst_RoomWholeGame.moc"
