// The day vote, the sheriff's election and succession, and the hunter's shot at a table of the
// fake room server: the buttons a player is offered, what goes out, the result lines, and the
// 40-second windows on the injected clock.
#include <QLabel>
#include <QLineEdit>

#include "SeatActionsKit.h"
#include "app/User.h"
#include "room/RoomSheriffHandlers.h"

using namespace SeatActionsKit;

namespace {

// Drives the viewer on seat 3 through votes, elections and shots by delivering server messages to
// a fresh Table and reading back three things: which seats offer a button, what the public log
// says, and which commands went out. The log is newest first, so lines().first() is the latest
// line and expected lists read backwards in time. A begin message normally comes before its end
// message, as it opens the buttons which the end message or a choice takes away. Time moves only
// through clock->advance(), which lets a window be tested to the millisecond.
QStringList seatsOffering(Table& t, QWidget* (*button)(RoomUser_ShuPing*))
{
    QStringList seats;
    // Seats count from 1 and are gathered in rising numeric order, so an expected list must have
    // "10" after "9", not after "1".
    for (int n = 1; n <= 12; ++n) {
        if (offered(*t.room, button(t.seat(n))))
            seats << QString::number(n);
    }
    return seats;
}
// These four pick one button of a seat and are passed to seatsOffering() as function pointers, so
// a single loop serves the day vote, the election, the shot and the succession.
QWidget* vote(RoomUser_ShuPing* s) { return s->btnVote; }
QWidget* jing(RoomUser_ShuPing* s) { return s->btnJing; }
QWidget* bi(RoomUser_ShuPing* s) { return s->btnBi; }
QWidget* cheng(RoomUser_ShuPing* s) { return s->btnCheng; }

// Log lines are compared as whole strings, markup included, so this wrapper has to match the
// room's red font tag character for character.
const QString red(const QString& text) { return "<font color=\"#ff0000\">" + text + "</font>"; }
// Both prompts are matched by full equality when votedOutViewer() filters the log; a changed word
// there would make the prompt count as absent.
const QString shotPrompt = QStringLiteral("请在四十秒内点击“枪毙”按钮，选择要带走的玩家");
const QString successorPrompt = QStringLiteral("请在四十秒内点击“继承”按钮，选择警长继承人");

// The seats after the viewer on seat 3 was voted out.
QJsonArray afterViewerOut(int identity, bool sheriff)
{
    // The array counts from 0, so index 2 is seat 3. toObject() yields a copy, and the edited seat
    // reaches the array only through replace().
    QJsonArray users = twelve(identity);
    QJsonObject me = users.at(2).toObject();
    me.insert("Alive", false);
    me.insert("JingZhang", sheriff);
    users.replace(2, me);
    return users;
}

// Builds the data of a VOTEEND that removes the viewer. The same identity goes into OutUser, which
// names the loser, and into RoomUsers, which carries the new state of the seats, so the two agree.
// Notes stays empty to keep extra lines out of the log.
QJsonObject viewerOut(int identity, bool sheriff)
{
    return QJsonObject{{"VoteString", QJsonArray{"<font color=\"#00ff00\">[5]投给[3]</font>"}},
                       {"OutUser", QJsonObject{{"UserID", viewerId}, {"Position", 3}, {"Identity", identity}}},
                       {"RoomUsers", afterViewerOut(identity, sheriff)},
                       {"Notes", QJsonArray{}}};
}

} // namespace

// Qt Test runs each private slot as a case, except those ending in _data: such a slot fills the
// table for the slot of the same name, which then runs once per row with a new Table.
class tst_RoomVotes : public QObject {
    Q_OBJECT

private slots:
    void oneVoteAVote()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN));
        QStringList sounds;
        // Replacing the hook records the path of each sound, so the comparison below also proves
        // that VOTEBEGIN asks for exactly one.
        t.room->operations().PlaySound = [&](const QString& path) { sounds << path; };
        // An unfinished draft is left in the box so that its clearing by VOTEBEGIN can be seen; an
        // empty box would prove nothing.
        t.c().txtmessage->setText("还没说完");
        t.deliver("VOTEBEGIN", QJsonValue());
        QCOMPARE(sounds, QStringList{"sounds/toupiao.mp3"});
        QCOMPARE(t.room->publicLog()->lines().first(), red("开始投票啦"));
        QVERIFY(t.c().txtmessage->text().isEmpty() && !t.c().txtmessage->isEnabled());
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("20"));
        // Seat 6 is the only one left out. The viewer's own seat 3 is in the list, so voting for
        // oneself is allowed.
        QCOMPARE(seatsOffering(t, vote), (QStringList{"1", "2", "3", "4", "5", "7", "8", "9", "10", "11", "12"}));
        QTest::mouseClick(t.seat(5)->btnVote, Qt::LeftButton);
        // The target goes out both as user id and as seat number: the click on seat 5 gives 20005
        // and 5.
        QCOMPARE(dataObject(waitSent(t, "VOTE").first()),
                 (QJsonObject{{"UserID", viewerId}, {"TargetID", 20005}, {"Position", 3}, {"TargetPosition", 5}}));
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("投票给[5]号玩家！"));
        QCOMPARE(seatsOffering(t, vote), QStringList{});
        // Calls the operation directly, past the buttons that are already gone. The list of sent
        // commands still holds one VOTE, so the limit of one vote lies in the operation and not
        // just in hiding the buttons.
        t.room->operations().DoVote(20007, 7);
        QCOMPARE(t.sentSoFar(), QStringList{"VOTE"});
        // The server's report of a vote lands in both logs with different text: plain in the
        // public one, in yellow with a trailing space in the team one.
        t.deliver("VOTE", QJsonObject{{"RoomUser", QJsonObject{{"Position", 3}}}, {"Vote", QJsonObject{{"TargetPosition", 5}}}});
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("[3] 号玩家选择了[5]号玩家"));
        QCOMPARE(t.room->teamLog()->lines().first(), QStringLiteral("<font color=\"#ffff00\">[3] 号玩家选择了[5]号玩家</font> "));
    }

    // Under "paoliu" a man gets no candidates and a woman gets the even seats plus 3; under
    // "wuhui" a woman gets none and a man gets the odd seats. Seat 3 is the viewer's own and stays
    // in both lists, whichever sex the row gives the viewer. Seat 6 is missing here as well.
    void newMoonKeepsOneSexFromVoting_data()
    {
        QTest::addColumn<QString>("moon");
        QTest::addColumn<bool>("viewerMale");
        QTest::addColumn<QStringList>("seats");
        QTest::newRow("paoliu, man") << "paoliu" << true << QStringList{};
        QTest::newRow("paoliu, woman") << "paoliu" << false << QStringList{"2", "3", "4", "8", "10", "12"};
        QTest::newRow("wuhui, man") << "wuhui" << true << QStringList{"1", "3", "5", "7", "9", "11"};
        QTest::newRow("wuhui, woman") << "wuhui" << false << QStringList{};
    }
    void newMoonKeepsOneSexFromVoting()
    {
        QFETCH(QString, moon);
        QFETCH(bool, viewerMale);
        QFETCH(QStringList, seats);
        Table t;
        // The login user is held outside the table, so the viewer's sex is set there as well as in
        // the seats handed to sitDown().
        GlobalObject::LoginUser()->setSex(viewerMale);
        QVERIFY(sitDown(t, twelve(5, true, viewerMale), 2, RoomCodes::STATE_FAYAN));
        t.room->state().RoomInfo->setLastMoon(moon);
        t.deliver("VOTEBEGIN", QJsonValue());
        QCOMPARE(seatsOffering(t, vote), seats);
        // The election follows the same card with the same seats, so the one expected list serves
        // both kinds of button.
        t.deliver("JINGZHANGBEGIN", QJsonValue());
        QCOMPARE(seatsOffering(t, jing), seats);
    }

    void result_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QStringList>("newest"); // newest first
        QTest::addColumn<bool>("hadvote");
        QTest::addColumn<int>("mark");           // role mark on seat 5
        const QJsonObject out{{"UserID", 20005}, {"Position", 5}, {"Identity", 2}};
        // The seats once the vote is over: number 5, at index 4, is no longer alive.
        const QJsonArray after = [] {
            QJsonArray users = twelve(5);
            QJsonObject five = users.at(4).toObject();
            five.insert("Alive", false);
            users.replace(4, five);
            return users;
        }();
        // Five notes, of which three reach this viewer: the one with the viewer's id and the two
        // for everybody, where 0 may be a number or the string "0". A note for 20007 and one
        // without any UserID are dropped; a missing id must not be read as 0.
        const QJsonArray notes{QJsonObject{{"UserID", viewerId}, {"Message", "<b>给你</b>"}},
                               QJsonObject{{"UserID", 20007}, {"Message", "给七号"}},
                               QJsonObject{{"UserID", 0}, {"Message", "给大家"}},
                               QJsonObject{{"Message", "没写给谁"}},
                               QJsonObject{{"UserID", "0"}, {"Message", "也给大家"}}};
        // Ballots without an OutUser mean a tie. hadvote goes back to false and the buttons stay,
        // since the viewer has to vote again.
        QTest::newRow("tie") << "3" << QJsonValue(QJsonObject{{"VoteString", QJsonArray{"a", "b"}}})
                             << QStringList{red("此轮平票!"), "b", "a"} << false << 0;
        // An empty string in place of an object means that no one voted. Unlike a tie this closes
        // the vote, so hadvote is true.
        QTest::newRow("nobody voted") << "3" << QJsonValue("") << QStringList{red("投票结束，没有人参与投票")} << true << 0;
        // The ballots come first, then the result, then the notes in their order, which is why the
        // last note heads the list. Identity 2 is spelled out in the result line and also becomes
        // the mark on the seat. The tags inside a note are passed on unchanged.
        QTest::newRow("version 3 shows the role") << "3"
            << QJsonValue(QJsonObject{{"VoteString", QJsonArray{"a"}}, {"OutUser", out}, {"RoomUsers", after}, {"Notes", notes}})
            << QStringList{red("也给大家"), red("给大家"), red("<b>给你</b>"), red("[5]号玩家被投票出局!(身份：先知)"), "a"} << true << 2;
        // "30" begins with the same digit as "3", so this row fails if the role is shown on a
        // match of the first character alone.
        QTest::newRow("version 30 hides it") << "30"
            << QJsonValue(QJsonObject{{"VoteString", QJsonArray{"a"}}, {"OutUser", out}, {"RoomUsers", after}})
            << QStringList{red("[5]号玩家被投票出局!"), "a"} << true << 0;
    }
    void result()
    {
        QFETCH(QString, version);
        QFETCH(QJsonValue, data);
        QFETCH(QStringList, newest);
        QFETCH(bool, hadvote);
        QFETCH(int, mark);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN, {{"RoomVersion", version}}));
        t.deliver("VOTEBEGIN", QJsonValue());
        t.deliver("VOTEEND", data);
        // Only as many lines as the row expects are compared, so what VOTEBEGIN logged earlier
        // does not matter.
        QCOMPARE(t.room->publicLog()->lines().mid(0, newest.size()), newest);
        QCOMPARE(t.room->state().hadvote, hadvote);
        // One flag gives both outcomes: a finished vote leaves no seat on offer, and a tie leaves
        // some.
        QCOMPARE(seatsOffering(t, vote).isEmpty(), hadvote);
        QCOMPARE(t.seat(5)->imgIdentity->property("identity").toInt(), mark);
        QCOMPARE(t.room->state().BiaoZhuArray.size(), mark ? 1 : 0);
    }

    // Identity 8 is the hunter and 5 a villager. A hunter's shot is lost when the chief is dead,
    // while the badge alone opens the succession. For a hunter who is sheriff the shot is prompted
    // first, so it stands second in the newest-first list.
    void votedOutViewer_data()
    {
        QTest::addColumn<int>("identity");
        QTest::addColumn<bool>("sheriff");
        QTest::addColumn<bool>("chiefDead");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("hunter and sheriff") << 8 << true << false << QStringList{successorPrompt, shotPrompt};
        QTest::newRow("hunter, chief dead") << 8 << false << true << QStringList{};
        QTest::newRow("sheriff") << 5 << true << false << QStringList{successorPrompt};
        QTest::newRow("villager") << 5 << false << false << QStringList{};
    }
    void votedOutViewer()
    {
        QFETCH(int, identity);
        QFETCH(bool, sheriff);
        QFETCH(bool, chiefDead);
        QFETCH(QStringList, prompts);
        Table t;
        QVERIFY(sitDown(t, twelve(identity), 2, RoomCodes::STATE_FAYAN));
        t.room->state().RoomInfo->setCunZhangDead(chiefDead);
        QList<int> countdowns;
        // With the hook replaced, each request for the large countdown is counted: two for the
        // hunter who is sheriff, one for the sheriff, none for the rest.
        t.room->operations().StartCenterTextTimer = [&](int seconds) { countdowns << seconds; };
        t.deliver("VOTEBEGIN", QJsonValue());
        t.deliver("VOTEEND", viewerOut(identity, sheriff));
        QStringList seen;
        for (const QString& line : t.room->publicLog()->lines()) {
            if (line == shotPrompt || line == successorPrompt)
                seen << line;
        }
        QCOMPARE(seen, prompts);
        // Ten seats remain: 3 has just been voted out and 6 is never a candidate in these lists.
        const QStringList living{"1", "2", "4", "5", "7", "8", "9", "10", "11", "12"};
        QCOMPARE(seatsOffering(t, bi), prompts.contains(shotPrompt) ? living : QStringList{});
        QCOMPARE(seatsOffering(t, cheng), prompts.contains(successorPrompt) ? living : QStringList{});
        QCOMPARE(countdowns.size(), prompts.size());
        // The viewer's own record must show the death in every row, including those that open no
        // window.
        QVERIFY(!RoomState::alive(*t.room->state().UserInfo));
    }

    // A hunter who was sheriff gets both windows at once: one large countdown of 40 runs for
    // both, and when it ends each window gives its answer of nobody once.
    void hunterSheriffGetsOneCountdownForBothWindows()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(8), 2, RoomCodes::STATE_FAYAN));
        t.deliver("VOTEBEGIN", QJsonValue());
        t.deliver("VOTEEND", viewerOut(8, true));
        QCOMPARE(t.c().txtTimer1->text(), QStringLiteral("40"));
        QVERIFY(onTop(*t.room, t.c().txtTimer1));
        t.clock->advance(1000);
        QCOMPARE(t.c().txtTimer1->text(), QStringLiteral("39"));
        t.clock->advance(39000);
        // A window that runs out answers with 0, which means nobody. By now 1000 + 39000 ms have
        // passed, exactly the 40 seconds.
        QCOMPARE(waitSent(t, "LIEREN").first().value("data"), QJsonValue(0));
        QCOMPARE(waitSent(t, "JINGZHANG").first().value("data"), QJsonValue(0));
        QVERIFY(!onTop(*t.room, t.c().txtTimer1));
        // Another minute shows that neither window fires again: still one LIEREN and one
        // JINGZHANG, in that order.
        t.clock->advance(60000);
        QCOMPARE(t.sentSoFar(), (QStringList{"LIEREN", "JINGZHANG"}));
    }

    void shotWindowEndsWithNobodyOnce()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(8), 2, RoomCodes::STATE_FAYAN));
        t.deliver("VOTEBEGIN", QJsonValue());
        t.deliver("VOTEEND", viewerOut(8, false));
        QVERIFY(t.c().userpanel->biOffered());
        // The user panel and the room must refer to the same timer, so that stopping it in one
        // place ends the window for both.
        QCOMPARE(t.c().userpanel->qiangbitimer(), t.room->qiangbitimer);
        // Pins the edge of the window: nothing has gone out at 39999 ms, and the answer goes out
        // at 40000.
        t.clock->advance(39999);
        QCOMPARE(t.sentSoFar(), QStringList{});
        t.clock->advance(1);
        QCOMPARE(waitSent(t, "LIEREN").first().value("data"), QJsonValue(0));
        QCOMPARE(seatsOffering(t, bi), QStringList{});
        QVERIFY(!t.c().userpanel->biOffered());
        t.clock->advance(120000);
        QCOMPARE(t.sentSoFar(), QStringList{"LIEREN"});
    }

    void shotAtASeat()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(8), 2, RoomCodes::STATE_FAYAN));
        t.deliver("VOTEBEGIN", QJsonValue());
        t.deliver("VOTEEND", viewerOut(8, false));
        // The first click is declined at the question. The list of sent commands at the end holds
        // a single LIEREN, so the declined click sent nothing and left the window open for the
        // second.
        t.prompts.answer = false;
        QTest::mouseClick(t.seat(7)->btnBi, Qt::LeftButton);
        QCOMPARE(t.prompts.questions, QStringList{"确定要执行枪毙吗？"});
        t.prompts.answer = true;
        QTest::mouseClick(t.seat(7)->btnBi, Qt::LeftButton);
        QCOMPARE(waitSent(t, "LIEREN").first().value("data"), QJsonValue(20007));
        // A shot has to stop the timer; otherwise the window would add its answer of nobody after
        // the real target.
        QVERIFY(!t.room->qiangbitimer->running());
        t.clock->advance(60000);
        QCOMPARE(t.sentSoFar(), QStringList{"LIEREN"});
    }

    void successorNamedInTime()
    {
        Table t;
        QJsonArray users = twelve(5);
        QJsonObject five = users.at(4).toObject();
        // Seat 5 gets an id that does not follow from its number, so the 1005 expected below
        // proves that the id is taken from the seated user and not worked out as 20000 plus the
        // seat.
        five.insert("UserID", 1005);
        users.replace(4, five);
        QVERIFY(sitDown(t, users, 2, RoomCodes::STATE_FAYAN));
        t.deliver("VOTEBEGIN", QJsonValue());
        QJsonObject result = viewerOut(5, true);
        QJsonArray after = afterViewerOut(5, true);
        // afterViewerOut() starts again from twelve(), so the special user has to be put into this
        // list too, or the vote's result would bring other data for seat 5.
        after.replace(4, five);
        result.insert("RoomUsers", after);
        t.deliver("VOTEEND", result);
        QTest::mouseClick(t.seat(5)->btnCheng, Qt::LeftButton);
        QCOMPARE(t.prompts.questions, QStringList{"确定要选择继承人吗？"});
        QCOMPARE(waitSent(t, "JINGZHANG").first().value("data"), QJsonValue(1005));
        QCOMPARE(seatsOffering(t, cheng), QStringList{});
        t.clock->advance(60000);
        QCOMPARE(t.sentSoFar(), QStringList{"JINGZHANG"});
    }

    void successorWithoutTheBadgeSendsNothing()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN));
        // Opens the succession buttons directly, with no vote and no badge. A click then has to
        // close them without sending a JINGZHANG.
        t.room->seatActions().selections().ShowAllCheng();
        QCOMPARE(seatsOffering(t, cheng).size(), 11);
        QTest::mouseClick(t.seat(5)->btnCheng, Qt::LeftButton);
        QCOMPARE(t.sentSoFar(), QStringList{});
        QCOMPARE(seatsOffering(t, cheng), QStringList{});
    }

    void sheriffElection()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN));
        t.deliver("JINGZHANGBEGIN", QJsonValue());
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("开始选警长啦"));
        QCOMPARE(seatsOffering(t, jing).size(), 11);
        QTest::mouseClick(t.seat(3)->btnJing, Qt::LeftButton); // one's own seat is a candidate too
        // A choice for sheriff goes out under the same VOTE command and with the same four fields
        // as a day vote; here voter and target are both the viewer.
        QCOMPARE(dataObject(waitSent(t, "VOTE").first()),
                 (QJsonObject{{"UserID", viewerId}, {"TargetID", viewerId}, {"Position", 3}, {"TargetPosition", 3}}));
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("选择[3]号玩家为警长！"));
        QCOMPARE(seatsOffering(t, jing), QStringList{});
        t.deliver("JINGZHANGEND", QJsonObject{{"VoteString", QJsonArray{"票"}},
                                              {"OutUser", QJsonObject{{"Position", 3}}},
                                              {"Position", 3}});
        QCOMPARE(t.room->publicLog()->lines().mid(0, 2), (QStringList{"[3]号玩家被选举为警长！", "票"}));
        QVERIFY(inPicture(*t.room, t.seat(3)->imgJingZhang));
        // The badge is kept twice, as the picture on the seat and in the viewer's own record, and
        // the two must change together.
        QVERIFY(t.room->state().UserInfo->value("JingZhang").toBool());
        // A succession later: the new sheriff is announced and the seats redrawn.
        QJsonArray users = twelve(5);
        QJsonObject seven = users.at(6).toObject();
        seven.insert("JingZhang", true);
        users.replace(6, seven);
        // The message is the whole list of seats. Only seat 7 carries the badge in it, so seat 3
        // and the viewer's own record must lose theirs.
        t.deliver("JINGZHANG", users);
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("[7] 号玩家被指定为警长继承人！"));
        QVERIFY(!t.room->state().UserInfo->value("JingZhang").toBool());
        QVERIFY(!inPicture(*t.room, t.seat(3)->imgJingZhang));
        QVERIFY(inPicture(*t.room, t.seat(7)->imgJingZhang));
    }

    // Two endings that name no sheriff: an empty string, which has a line of its own, and ballots
    // without an OutUser, which log the ballots and nothing after them.
    void electionWithoutAResult_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("line");
        QTest::newRow("nobody took part") << QJsonValue("") << "警长选举结束啦，没有人参与选举警长";
        QTest::newRow("no one named") << QJsonValue(QJsonObject{{"VoteString", QJsonArray{"票"}}}) << "票";
    }
    void electionWithoutAResult()
    {
        QFETCH(QJsonValue, data);
        QFETCH(QString, line);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN));
        // The badge is set beforehand to show that an election without a winner takes it from no
        // one, while the buttons are still withdrawn.
        t.room->state().UserInfo->insert("JingZhang", true);
        t.deliver("JINGZHANGBEGIN", QJsonValue());
        t.deliver("JINGZHANGEND", data);
        QCOMPARE(t.room->publicLog()->lines().first(), line);
        QCOMPARE(seatsOffering(t, jing), QStringList{});
        QVERIFY(t.room->state().UserInfo->value("JingZhang").toBool());
    }

    void deadOrWatchingViewerGetsNoCandidates()
    {
        Table t;
        // The false given to twelve() is what differs from the start of sheriffElection(); the
        // same message then offers no seat instead of 11.
        QVERIFY(sitDown(t, twelve(5, false), 2, RoomCodes::STATE_FAYAN));
        t.deliver("JINGZHANGBEGIN", QJsonValue());
        QCOMPARE(seatsOffering(t, jing), QStringList{});
    }

    void autoPlayRefusesTheChoices()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(8, false), 2, RoomCodes::STATE_JINGZHANG));
        // While this flag is set, each of the three operations called below raises one alert and
        // sends nothing. They are called directly, so the refusal does not depend on the buttons
        // being hidden.
        t.room->state().UserInfo->insert("TuoGuan", true);
        t.room->operations().DoSelectDaiZou(20005);
        t.room->operations().DoSelectJiCheng(20005);
        t.room->operations().DoSelectJingZhang(5, 20005);
        QCOMPARE(t.prompts.alerts, QStringList(3, "托管中，无法操作！"));
        QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
    }

    void hunterShotApplied()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN));
        t.deliver("LIEREN", QJsonObject{{"Notes", QJsonArray{QJsonObject{{"UserID", viewerId}, {"Message", "你被带走了"}},
                                                              QJsonObject{{"UserID", 20009}, {"Message", "不是你的"}},
                                                              QJsonObject{{"UserID", 0}, {"Message", "猎人开枪"}}}},
                                         {"position", 3},
                                         {"QLPosition", 0},
                                         {"CunZhangDead", true}});
        // Read from the oldest: the viewer's note in plain text, the succession prompt, then the
        // note to everybody in red. The note for 20009 leaves no line.
        QCOMPARE(t.room->publicLog()->lines().mid(0, 3), (QStringList{red("猎人开枪"), successorPrompt, "你被带走了"}));
        QVERIFY(!RoomState::alive(*t.room->state().UserInfo));
        QVERIFY(inPicture(*t.room, t.seat(3)->imgOut));
        // The death has to reach the viewer's record, the picture on the seat and the seat's own
        // user data; each is checked by itself.
        QVERIFY(!t.seat(3)->userinfo()->value("Alive").toBool());
        QVERIFY(t.room->state().RoomInfo->CunZhangDead());
        // The notes come first: the viewer's seat was still alive when the window opened.
        QCOMPARE(seatsOffering(t, cheng).size(), 11);
    }

    // The shot hits seat 7 and its lover on seat 3, who holds the badge, dies too. The prompt to
    // name a successor appears only if that lover is the viewer; with id 20003 someone else must
    // choose.
    void hunterShotTakesTheLover_data()
    {
        QTest::addColumn<int>("loverId");
        QTest::addColumn<bool>("prompt");
        QTest::newRow("the lover is the viewer, sheriff") << viewerId << true;
        QTest::newRow("the lover is another sheriff") << 20003 << false;
    }
    void hunterShotTakesTheLover()
    {
        QFETCH(int, loverId);
        QFETCH(bool, prompt);
        Table t;
        QJsonArray users = twelve(5);
        QJsonObject me = users.at(2).toObject();
        me.insert("JingZhang", true);
        me.insert("UserID", loverId);
        users.replace(2, me);
        QVERIFY(sitDown(t, users, 2, RoomCodes::STATE_FAYAN));
        t.deliver("LIEREN", QJsonObject{{"position", 7}, {"QLPosition", 3}});
        QCOMPARE(t.room->publicLog()->lines().first() == successorPrompt, prompt);
        QVERIFY(inPicture(*t.room, t.seat(7)->imgOut));
        QVERIFY(inPicture(*t.room, t.seat(3)->imgOut));
        // Index 6 is seat 7: the room's list of users has to record the death as well as the
        // pictures.
        QVERIFY(!RoomState::alive(t.room->state().roomusers.at(6)));
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc include after
// it is required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_RoomVotes)
#include "tst_RoomVotes.moc"
