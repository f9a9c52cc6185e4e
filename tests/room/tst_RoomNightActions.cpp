// The night at the table through the seats' buttons: who is offered which button, the witch's
// question, the table's own checks before ACTION goes out (time windows on the injected clock,
// one action a night, the cupid's pair, the piper), the server's answers and a teammate's choice.
#include <QLineEdit>

#include "SeatActionsKit.h"
#include "room/RoomActionHandlers.h"

using namespace SeatActionsKit;

// Each test seats the viewer with sitDown, which sets the night's number and the room's status
// directly, then clicks a seat's button or calls the action handler. An action passes the table's
// own checks first: a refusal shows up in prompts.alerts and sends nothing, while an accepted one
// sends ACTION, writes to the logs and updates the flags that decide which buttons remain. Server
// messages are delivered by hand, so answers and teammates' choices can be tried separately. Log
// lines are newest first, and the clock moves when a test advances it.
class tst_RoomNightActions : public QObject {
    Q_OBJECT

private slots:
    // The lists name what is visible on seat 5, in order. The step is the number of the night,
    // which matters to cupid: the link box is offered on night 1 and gone on night 2.
    void buttonsByRole_data()
    {
        QTest::addColumn<int>("identity");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("onSeat5");
        QTest::newRow("werewolf") << 1 << 2 << QStringList{"btnSha"};
        QTest::newRow("curse god") << 33 << 2 << QStringList{"btnZuZhou"};
        QTest::newRow("seer") << 2 << 2 << QStringList{"btnYan"};
        QTest::newRow("witch, both potions") << 4 << 2 << QStringList{"btnJiu", "btnDu"};
        QTest::newRow("piper") << 12 << 2 << QStringList{"btnChuiMian"};
        QTest::newRow("cupid, first night") << 7 << 1 << QStringList{"lian", "txtqinglv"};
        QTest::newRow("cupid, later night") << 7 << 2 << QStringList{};
        // This role has no button until it has joined a side; mixedBloodOnASideKills covers the
        // other case.
        QTest::newRow("mixed-blood without a side") << 10 << 2 << QStringList{};
        QTest::newRow("villager") << 5 << 2 << QStringList{};
    }
    void buttonsByRole()
    {
        QFETCH(int, identity);
        QFETCH(int, step);
        QFETCH(QStringList, onSeat5);
        Table t;
        QVERIFY(sitDown(t, twelve(identity), step, RoomCodes::STATE_ACTION));
        QCOMPARE(offeredOn(t, 5), onSeat5);
        // Seat 6 is out of the game in this table, so no role is offered anything on it.
        QCOMPARE(offeredOn(t, 6), QStringList{}); // out of the game
        QCOMPARE(offeredOn(t, 3), onSeat5);        // the viewer's own seat too
    }

    void noGameNoButtons_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("night") << RoomCodes::STATE_ACTION;
        QTest::newRow("vote") << RoomCodes::STATE_VOTE;
    }
    void noGameNoButtons()
    {
        QFETCH(int, status);
        Table t;
        // Step 0 means that no game is running. The viewer is a werewolf, who would get a button
        // on seat 5 at night in step 2, so the empty lists are due to the step and not to the
        // role.
        QVERIFY(sitDown(t, twelve(1), 0, status));
        for (int n = 1; n <= 12; ++n)
            QCOMPARE(offeredOn(t, n), QStringList{});
    }

    void mixedBloodOnASideKills()
    {
        Table t;
        QJsonArray users = twelve(10);
        // Index 2 is seat 3, the viewer's. at() returns a copy, so the changed record has to be
        // put back with replace().
        QJsonObject me = users.at(2).toObject();
        // This flag alone turns the empty list of the mixed-blood row into the werewolves' kill
        // button.
        me.insert("DiSanFang", true);
        users.replace(2, me);
        QVERIFY(sitDown(t, users, 2, RoomCodes::STATE_ACTION));
        QCOMPARE(offeredOn(t, 5), QStringList{"btnSha"});
    }

    void spectatorAndDeadViewerGetNoButtons_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("night") << RoomCodes::STATE_ACTION;
        QTest::newRow("vote") << RoomCodes::STATE_VOTE;
    }
    // Two ways of not taking part, each at its own table: first a viewer without a seat, then a
    // seated viewer who is dead. Both run in the night and in the vote.
    void spectatorAndDeadViewerGetNoButtons()
    {
        QFETCH(int, status);
        {
            Table t;
            QJsonArray users = twelve(1);
            // Takes the viewer off seat 3 and brings the same user back at position 0, which
            // stands for watching.
            users.removeAt(2);
            QJsonObject watcher = named(seat(viewerId, 0, 0, true), "月下独行");
            users.append(watcher);
            QVERIFY(sitDown(t, users, 2, status));
            for (int n = 1; n <= 12; ++n)
                QCOMPARE(offeredOn(t, n), QStringList{});
        }
        Table t;
        QVERIFY(sitDown(t, twelve(1, false), 2, status));
        for (int n = 1; n <= 12; ++n)
            QCOMPARE(offeredOn(t, n), QStringList{});
    }

    void witchPoisonsAfterTheQuestion()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(4), 2, RoomCodes::STATE_ACTION));
        t.prompts.answer = false;
        QTest::mouseClick(t.seat(4)->btnDu, Qt::LeftButton);
        QCOMPARE(t.prompts.questions, QStringList{"确定要使用毒药吗？"});
        QCOMPARE(t.sentSoFar(), QStringList{});
        t.prompts.answer = true;
        QTest::mouseClick(t.seat(4)->btnDu, Qt::LeftButton);
        QCOMPARE(t.sentSoFar(), QStringList{"ACTION"});
        const QList<QJsonObject> sent = waitSent(t, "ACTION");
        // The whole message is compared, so an extra or missing field fails. Seat 4 gives target
        // ID 20004, and the second target stays 0 because poison has one victim.
        QCOMPARE(dataObject(sent.first()),
                 (QJsonObject{{"UserID", viewerId}, {"Action", 5}, {"TargetID", 20004}, {"Position", 3},
                              {"TargetPosition", 4}, {"TargetPosition1", 0}}));
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("选择了 毒 [4]号玩家！"));
        QCOMPARE(t.room->teamLog()->lines().first(), QStringLiteral("<font color=\"#ffff00\">选择了 毒 [4]号玩家！</font>"));
        // Both flags are set when the action goes out, before the server has answered, which keeps
        // a second click from acting again.
        QVERIFY(t.room->state().hadduren && t.room->state().hadaction);
        // The healing potion is unused, but its button goes too: the night's one action has been
        // spent.
        for (int n = 1; n <= 12; ++n)
            QCOMPARE(offeredOn(t, n), QStringList{});
        // The server refuses: the poison comes back, and so do the buttons.
        t.deliver("ACTION_BACK", "5|-1");
        // The answer reads as action, bar, code. Code -1 for action 5 undoes both the night's
        // action and the spent poison.
        QVERIFY(!t.room->state().hadduren && !t.room->state().hadaction);
        QCOMPARE(offeredOn(t, 4), (QStringList{"btnJiu", "btnDu"}));
    }

    void outOfTheGameIsNoTarget()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(2), 2, RoomCodes::STATE_ACTION));
        t.seat(6)->btnYan->show(); // as if left over from an earlier draw
        // The button is clicked although it should not be offered, so the refusal has to come from
        // the check on the target and not from the missing button.
        QTest::mouseClick(t.seat(6)->btnYan, Qt::LeftButton);
        QCOMPARE(t.prompts.alerts, QStringList{"出局玩家不能成为操作对象"});
        QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
    }

    // Each row is a server answer with its log text and the flags left afterwards. All three flags
    // start set, so a false in the list is a flag that the answer gave back.
    void answers_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plainInTeam");
        QTest::addColumn<QList<bool>>("flags"); // hadaction, hadduren, hadjiuren after, all set before
        // The night's action returns but the poison stays spent, so the witch may still choose
        // something else if a potion is left.
        QTest::newRow("poison spent") << "5|-4" << "已经毒过人了或失去了毒人技能" << false << QList<bool>{false, true, true};
        // Here the potion comes back as well, since it was not used on anyone; the action number
        // decides which of the two is returned.
        QTest::newRow("no such target, poison") << "5|-1" << "操作对象不存在或者信息错误" << false << QList<bool>{false, false, true};
        QTest::newRow("no such target, save") << "4|-1" << "操作对象不存在或者信息错误" << false << QList<bool>{false, true, false};
        QTest::newRow("too late, kill") << "1|0" << "已经过了操作时间或者出现了错误" << false << QList<bool>{true, true, true};
        // Too late for the night: the poison is kept for another one, but tonight's action stays
        // used.
        QTest::newRow("too late, poison") << "5|0" << "已经过了操作时间或者出现了错误" << false << QList<bool>{true, false, true};
        QTest::newRow("save spent") << "4|-5" << "已经救过人了或失去了救人技能" << false << QList<bool>{false, true, true};
        QTest::newRow("curse spent, plain in both") << "9|-10" << "您已经诅咒死人啦，不能再诅咒啦！" << true << QList<bool>{true, true, true};
        QTest::newRow("chief dead, plain in both") << "1|-11" << "村长被票死、毒死或猎人枪毙，无法操作！" << true << QList<bool>{true, true, true};
        // A missing code counts as 0, so the outcome equals that of the row with 5 and 0.
        QTest::newRow("no second field reads as 0") << "5" << "已经过了操作时间或者出现了错误" << false << QList<bool>{true, false, true};
        QTest::newRow("unknown code writes nothing") << "1|7" << "" << false << QList<bool>{true, true, true};
    }
    void answers()
    {
        QFETCH(QString, data);
        QFETCH(QString, text);
        QFETCH(bool, plainInTeam);
        QFETCH(QList<bool>, flags);
        Table t;
        QVERIFY(sitDown(t, twelve(4), 2, RoomCodes::STATE_ACTION));
        RoomState& s = t.room->state();
        s.hadaction = s.hadduren = s.hadjiuren = true;
        // Redraws the seats with all flags set, so the buttons found at the end are the work of
        // the answer.
        t.room->seatActions().selections().UpdateRoomUserAction();
        // An unknown code must add no line, which can be told by the size alone.
        const qsizetype before = t.room->publicLog()->lines().size();
        t.deliver("ACTION_BACK", data);
        if (text.isEmpty()) {
            QCOMPARE(t.room->publicLog()->lines().size(), before);
        } else {
            QCOMPARE(t.room->publicLog()->lines().first(), text);
            // Most answers are yellow in the team log, but two of them are written there without
            // colour.
            QCOMPARE(t.room->teamLog()->lines().first(),
                     plainInTeam ? text : QStringLiteral("<font color=\"#ffff00\">%1</font>").arg(text));
        }
        QCOMPARE((QList<bool>{s.hadaction, s.hadduren, s.hadjiuren}), flags);
        // The seats follow the flags at once.
        QCOMPARE(offeredOn(t, 5).isEmpty(), flags[0] || (flags[1] && flags[2]));
    }

    // The window includes both of its ends. On the first night it runs from 20 to 50 seconds in
    // version 4, where cupid goes first, and up to 30 in version 1. On a later night in version 4
    // it closes after 20, leaving the last 10 of the night's 30 seconds without a kill.
    void killWindow_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("sent");
        QTest::newRow("v4 first night +10") << "4" << 1 << 10 << false;
        QTest::newRow("v4 first night +20") << "4" << 1 << 20 << true;
        QTest::newRow("v4 first night +50") << "4" << 1 << 50 << true;
        QTest::newRow("v4 first night +51") << "4" << 1 << 51 << false;
        QTest::newRow("v1 first night +30") << "1" << 1 << 30 << true;
        QTest::newRow("v1 first night +31") << "1" << 1 << 31 << false;
        QTest::newRow("v4 later night +20") << "4" << 2 << 20 << true;
        QTest::newRow("v4 later night +21") << "4" << 2 << 21 << false;
    }
    void killWindow()
    {
        QFETCH(QString, version);
        QFETCH(int, step);
        QFETCH(int, seconds);
        QFETCH(bool, sent);
        Table t;
        QVERIFY(sitDown(t, twelve(1), step, RoomCodes::STATE_ACTION, {{"RoomVersion", version}}));
        // The extra 999 ms show that time is counted in whole seconds: 50.999 seconds still counts
        // as 50 and is accepted, while 51.999 counts as 51 and is refused.
        t.clock->advance(seconds * 1000 + 999);
        QTest::mouseClick(t.seat(5)->btnSha, Qt::LeftButton);
        QCOMPARE(t.sentSoFar(), sent ? QStringList{"ACTION"} : QStringList{});
        QCOMPARE(t.prompts.alerts, sent ? QStringList{} : QStringList{"现在不是狼人杀人时间"});
        // An accepted kill takes the button away; a refused one leaves it in place.
        QCOMPARE(offered(*t.room, t.seat(5)->btnSha), !sent);
    }

    // Cupid's time ends after second 20, that second included. The other rows fail on the typed
    // seat while there is still time: 15 is beyond the twelve seats, and an empty field has its
    // own message.
    void cupidPair_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("in time") << 20 << "7" << "";
        QTest::newRow("too late") << 21 << "7" << "爱神活动时间已过";
        QTest::newRow("nobody on that seat") << 5 << "15" << "玩家位置错误，无法连接情侣！";
        QTest::newRow("nothing typed") << 5 << "" << "请输入情侣对象座位号！";
    }
    void cupidPair()
    {
        QFETCH(int, seconds);
        QFETCH(QString, second);
        QFETCH(QString, refusal);
        Table t;
        QVERIFY(sitDown(t, twelve(7), 1, RoomCodes::STATE_ACTION, {{"RoomVersion", "4"}}));
        t.clock->advance(seconds * 1000);
        // The box belongs to seat 5, which is the first of the pair; the number typed into it
        // names the second.
        QTest::keyClicks(t.seat(5)->txtqinglv, second);
        QTest::mouseClick(t.seat(5)->boxlian->findChild<SkinButton*>(), Qt::LeftButton);
        QCOMPARE(t.prompts.alerts, refusal.isEmpty() ? QStringList{} : QStringList{refusal});
        QCOMPARE(t.sentSoFar(), refusal.isEmpty() ? QStringList{"ACTION"} : QStringList{});
        if (refusal.isEmpty()) {
            // The typed seat travels as the second target position, beside the seat whose button
            // was clicked.
            QCOMPARE(dataObject(waitSent(t, "ACTION").first()).value("TargetPosition1").toInt(), 7);
            QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("选择了连[5]号和[7]号玩家成为情侣！"));
        }
    }

    void cupidOwnSeatIsRefusedByTheTable()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(7), 1, RoomCodes::STATE_ACTION));
        // Seat 5 is given as both halves of the pair. Calling the handler directly bypasses the
        // seat's box, so the refusal must come from DoAction itself.
        t.room->seatActions().actions().DoAction(RoomCodes::ACTION_QINGLV, 20005, 5, 5);
        QCOMPARE(t.prompts.alerts, QStringList{"请选择两位玩家成为情侣"});
    }

    void piperActsTwice()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(12), 2, RoomCodes::STATE_ACTION));
        QTest::mouseClick(t.seat(5)->btnChuiMian, Qt::LeftButton);
        QTest::mouseClick(t.seat(7)->btnChuiMian, Qt::LeftButton);
        // Two actions go out in one night, and hadaction is still clear after the second, unlike
        // the witch's, which sets it at once.
        QCOMPARE(waitSent(t, "ACTION", 2).size(), 2);
        QVERIFY(!t.room->state().hadaction);
        // The piper's line is in the team log without the yellow tag, and the later target, seat
        // 7, is on top.
        QCOMPARE(t.room->teamLog()->lines().first(), QStringLiteral("选择了 施法 [7]号玩家！"));
    }

    void deadChiefStopsAllButTheKill()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(2), 2, RoomCodes::STATE_ACTION));
        // The chief's death is set on the room's state directly; the check reads it when an action
        // is tried, not when the button is drawn.
        t.room->state().RoomInfo->setCunZhangDead(true);
        QTest::mouseClick(t.seat(5)->btnYan, Qt::LeftButton);
        QCOMPARE(t.prompts.alerts, QStringList{"村长被票死或者毒死，无法执行操作"});
        QCOMPARE(t.sentSoFar(), QStringList{});
        // The seer has no kill button, so the handler is called directly. The same state that
        // stopped the seer's action lets this one through.
        t.room->seatActions().actions().DoAction(RoomCodes::ACTION_SHAREN, 20005, 5, 0);
        QCOMPARE(t.sentSoFar(), QStringList{"ACTION"});
        QCOMPARE(dataObject(waitSent(t, "ACTION").first()).value("Action").toInt(), RoomCodes::ACTION_SHAREN);
    }

    // What a viewer learns from another's kill depends on the role: a werewolf sees who chose
    // whom, the witch sees just the victim, and the thief sees nothing. Under the shenjing card a
    // werewolf gets the witch's shorter line.
    void teammatesChoice_data()
    {
        QTest::addColumn<int>("identity");
        QTest::addColumn<QString>("moon");
        QTest::addColumn<QString>("line");
        QTest::newRow("werewolf sees a teammate") << 1 << "" << "5 号玩家选择了 杀  [8]号玩家";
        QTest::newRow("witch sees the victim only") << 4 << "" << "[8]号玩家被指杀";
        QTest::newRow("werewolf under shenjing") << 1 << "shenjing" << "[8]号玩家被指杀";
        QTest::newRow("thief sees nothing") << 11 << "" << "";
    }
    void teammatesChoice()
    {
        QFETCH(int, identity);
        QFETCH(QString, moon);
        QFETCH(QString, line);
        Table t;
        QVERIFY(sitDown(t, twelve(identity), 2, RoomCodes::STATE_ACTION));
        t.room->state().RoomInfo->setLastMoon(moon);
        const QStringList before = t.room->publicLog()->lines();
        // The server reports that the player on seat 5 chose action 1, the kill, against seat 8.
        t.deliver("ACTION", QJsonObject{{"GameAction", QJsonObject{{"Action", 1}, {"TargetPosition", 8}}},
                                        {"RoomUser", QJsonObject{{"Position", 5}}}});
        if (line.isEmpty()) {
            QCOMPARE(t.room->publicLog()->lines(), before);
        } else {
            QCOMPARE(t.room->publicLog()->lines().first(), line);
            // The team line may be wrapped in markup, so it is searched for the text instead of
            // compared whole.
            QVERIFY(t.room->teamLog()->lines().first().contains(line));
        }
    }

    void cupidsLinkWithMixedBlood()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 1, RoomCodes::STATE_ACTION));
        // Action 6 joins two seats, 2 and 9, so both target positions are filled. The HunXueLian
        // mark adds a second line after the usual one.
        t.deliver("ACTION", QJsonObject{{"GameAction", QJsonObject{{"Action", 6}, {"TargetPosition", 2}, {"TargetPosition1", 9}}},
                                        {"RoomUser", QJsonObject{{"Position", 1}}},
                                        {"HunXueLian", true}});
        const QStringList pub = t.room->publicLog()->lines();
        // The link line was written first and so stands at index 1, under the extra line at index
        // 0.
        QCOMPARE(pub.at(1), QStringLiteral("爱神选择了连 [2]号玩家和[9]号玩家成为情侣  "));
        QVERIFY(pub.at(0).startsWith(QStringLiteral("爱神连了混血儿情侣")));
        // In the team log the two trailing spaces lie outside the colour tag, so the tag must
        // close before them.
        QCOMPARE(t.room->teamLog()->lines().at(1),
                 QStringLiteral("<font color=\"#ffff00\">爱神选择了连 [2]号玩家和[9]号玩家成为情侣</font>  "));
        // The second lover's seat is also kept in the room's state, beyond the log line.
        QCOMPARE(t.room->state().RoomInfo->value("QLUser2").toInt(), 9);
    }

    void gifts()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_ACTION));
        const QJsonObject rose{{"ID", 3}, {"Name", "玫瑰"}};
        // The panel is opened first so that the test can tell a gift that closes it from one that
        // leaves it open.
        t.c().groupmianban->show();
        // The super gift is refused during a game and the panel stays open; the ordinary one below
        // is sent and closes it.
        t.room->seatActions().actions().SendSuperGift(20005, rose);
        QCOMPARE(t.prompts.alerts, QStringList{"游戏已经开始了，无法赠送高级礼物"});
        QVERIFY(!t.c().groupmianban->isHidden());
        t.room->seatActions().actions().SendGift(20005, rose);
        // The gift object is passed on whole, with its ID and name, next to the receiver's user
        // ID.
        QCOMPARE(dataObject(waitSent(t, "GIFT").first()), (QJsonObject{{"TargetUser", 20005}, {"Gift", rose}}));
        QVERIFY(t.c().groupmianban->isHidden());
        // One GIFT in all, so the refused super gift sent nothing.
        QCOMPARE(t.sentSoFar(), QStringList{"GIFT"});
    }
};

QTEST_MAIN(tst_RoomNightActions)
#include "tst_RoomNightActions.moc"
