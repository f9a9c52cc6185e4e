// The special roles' events at the table: the self-reveal and its refusals, the servant's
// inheritance, the dreamer's, the love-fool's and the monk's deaths, the fooled player, the
// thief's card choice; and the gift notices.
#include <QLabel>

#include "SeatActionsKit.h"

using namespace SeatActionsKit;

namespace {

// The opening half of the red markup; whoever uses it must add the closing font tag, as selfReveal
// and deathNotices do.
const QString redOpen = QStringLiteral("<font color=\"#ff0000\">");

} // namespace

// Each test seats the viewer on seat 3 of a fresh Table, delivers a server command and reads back
// state, logs and prompts. Both logs put the newest line at the front, so lines().first() is what
// the last command wrote. A slot named with _data fills the rows for the slot of the same name,
// which then runs once per row.
class tst_RoomRoleEvents : public QObject {
    Q_OBJECT

private slots:
    void selfReveal_data()
    {
        // A speaker of 0 means nobody is speaking, so no speech command is delivered in that row.
        // Seat 3 is the viewer, whose own speech ends with a Publish call, while another player's
        // ends with a Play call.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("speaker");
        QTest::addColumn<int>("revealed");
        QTest::addColumn<QStringList>("voice");
        QTest::newRow("seat 5 in its own speech") << RoomCodes::STATE_FAYAN << 5 << 5 << QStringList{"Play(0,0)"};
        QTest::newRow("the viewer in its own speech") << RoomCodes::STATE_FAYAN << 3 << 3 << QStringList{"Publish(0)"};
        QTest::newRow("seat 5 in its last words") << RoomCodes::STATE_VOTE_YIYAN << 5 << 5 << QStringList{"Play(0,0)"};
        QTest::newRow("at night") << RoomCodes::STATE_ACTION << 0 << 5 << QStringList();
    }
    void selfReveal()
    {
        QFETCH(int, status);
        QFETCH(int, speaker);
        QFETCH(int, revealed);
        QFETCH(QStringList, voice);
        Table t;
        // The table opens in STATE_ACTION in every row. The speech rows move on through the
        // server's own command, so the action timer and the speaker's marks are set up by the room
        // and not by the test.
        QVERIFY(sitDown(t, twelve(1), 2, RoomCodes::STATE_ACTION, {{"AudioType", "1"}, {"FMSServer", "127.0.0.1"}}));
        if (status == RoomCodes::STATE_FAYAN)
            t.deliver("FAYANBEGIN", QJsonObject{{"Position", speaker}, {"UserID", speaker == 3 ? viewerId : 20000 + speaker}});
        else if (status == RoomCodes::STATE_VOTE_YIYAN)
            t.deliver("VOTEYIYAN", QJsonObject{{"Position", speaker}, {"UserID", 20000 + speaker}});
        // Checked before the reveal: if the speech command had not taken effect, the later checks
        // that things stopped would pass without proving anything.
        QCOMPARE(t.room->state().RoomInfo->Status(), status);
        const bool speech = status != RoomCodes::STATE_ACTION;
        // The timer runs in the three speech rows and is idle at night, so the check after ZIBAO
        // shows it being stopped in the former and left alone in the latter.
        QCOMPARE(t.room->actiontimer->running(), speech);
        // Installed after the speech has begun, so the recorded calls are those that the reveal
        // causes and not those that started the speech.
        Voice calls;
        calls.install(*t.room);
        t.deliver("ZIBAO", revealed);
        const QString line = redOpen + QStringLiteral("%1号玩家是狼人，选择了自曝，将直接进入天黑！</font>").arg(revealed);
        QCOMPARE(t.room->publicLog()->lines().first(), line);
        QCOMPARE(t.room->teamLog()->lines().first(), line);
        QVERIFY(shown(t.seat(revealed)->imgOut));
        // Seat 6 is expected to be out whoever reveals. With revealed = 5, seats 5 and 6 must be
        // out and the others alive; with revealed = 3, seats 3 and 6.
        for (const QJsonObject& r : t.room->state().roomusers)
            QCOMPARE(RoomState::alive(r), RoomState::position(r) != revealed && RoomState::position(r) != 6);
        // The viewer's own record is reached through a separate pointer, so it is checked as well
        // as the list: out when revealed is 3, still alive when it is 5.
        QCOMPARE(RoomState::alive(*t.room->state().UserInfo), revealed != 3);
        QCOMPARE(calls.calls, voice);
        QVERIFY(!t.room->actiontimer->running());
        QVERIFY(!shown(t.c().btnEndFayan));
        // The guard matters because speaker is 0 at night, and there is no speaking seat to look
        // at.
        if (speech)
            QVERIFY(!shown(t.seat(speaker)->swfshuohua));
    }

    void selfRevealRefused_data()
    {
        // The code may come as a number or as text. The button stays for -4 and -3, which depend
        // on the moment, and goes for -2 and -1, which depend on the player. An unlisted code such
        // as 2 shows no message and keeps the button.
        QTest::addColumn<QJsonValue>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("buttonAfter");
        QTest::newRow("-4") << QJsonValue(-4) << "第一天不可以自曝" << true;
        QTest::newRow("-3 as text") << QJsonValue("-3") << "只有玩家发言或者遗言时才可以自曝" << true;
        QTest::newRow("-2") << QJsonValue(-2) << "出局玩家不能自曝" << false;
        QTest::newRow("-1") << QJsonValue(-1) << "不是狼人，无法完成自曝" << false;
        QTest::newRow("other code") << QJsonValue(2) << "" << true;
    }
    void selfRevealRefused()
    {
        QFETCH(QJsonValue, code);
        QFETCH(QString, message);
        QFETCH(bool, buttonAfter);
        Table t;
        QVERIFY(sitDown(t, twelve(1), 2, RoomCodes::STATE_FAYAN));
        // The button must be on offer first, or the rows that expect it to be gone would pass
        // without the refusal hiding it.
        QVERIFY(offered(*t.room, t.c().btnZiBao));
        t.deliver("ZIBAO_BACK", code);
        // An empty message stands for no box at all, so it is compared with an empty list and not
        // with a list holding one empty string.
        QCOMPARE(t.prompts.shows, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(shown(t.c().btnZiBao), buttonAfter);
    }

    void servantInherits()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(21), 2, RoomCodes::STATE_ACTION));
        // Kept to prove that the inheritance is told in the team log alone; the public log must
        // come out identical, line for line.
        const QStringList publicBefore = t.room->publicLog()->lines();
        t.deliver("JICHENG", 16);
        QCOMPARE(t.room->teamLog()->lines().first(),
                 QStringLiteral("<font color=\"#ffff00\">由于你的主人死了，你继承了主人的身份：白眼狼</font>"));
        QCOMPARE(t.room->publicLog()->lines(), publicBefore);
        // The viewer sat down with identity 21, so 16 here can only come from the command, and the
        // label must follow the state.
        QCOMPARE(RoomState::identity(*t.room->state().UserInfo), 16);
        QCOMPARE(t.c().lbIdentity->text(), QStringLiteral("白眼狼"));
    }

    void deathNotices_data()
    {
        // The data is a user id, as number or text, and the line names the seat: 20005 becomes
        // [5]. QINGCHISI carries two ids joined by a bar, the one who dies first and the beloved
        // second, so "20002|20009" gives [2] dying for [9]. If an id matches nobody or the second
        // is absent, nothing is written.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("line"); // "" when nothing is written
        QTest::newRow("male dreamer") << "MENGZHONGRENSI" << QJsonValue(20005)
                                      << "所有女性玩家心目中的梦中情人[5]号玩家被冤枉惨死,女性玩家们悲痛欲绝，今晚丧失活动能力！";
        QTest::newRow("female dreamer as text") << "MENGZHONGRENSI" << QJsonValue("20004")
                                                << "所有男性玩家心目中的梦中情人[4]号玩家被冤枉惨死,男性玩家们悲痛欲绝，今晚丧失活动能力！";
        QTest::newRow("unknown dreamer") << "MENGZHONGRENSI" << QJsonValue(999) << "";
        QTest::newRow("love-fool") << "QINGCHISI" << QJsonValue("20002|20009")
                                   << "[9]号玩家本应出局，但[2]号玩家深爱[9]号玩家，决定牺牲自己，为所爱的人乞求一次重生的机会！";
        QTest::newRow("love-fool's beloved unknown") << "QINGCHISI" << QJsonValue("20002|999") << "";
        QTest::newRow("love-fool without a bar") << "QINGCHISI" << QJsonValue("20002") << "";
        QTest::newRow("monk") << "GAOSENGSI" << QJsonValue(20007)
                              << "由于出现了平票，高僧[7]号玩家决定牺牲自己，度化世人，舍身成佛！他将指定一名玩家作为警长，维持村庄秩序！";
        QTest::newRow("unknown monk") << "GAOSENGSI" << QJsonValue(0) << "";
    }
    void deathNotices()
    {
        QFETCH(QString, command);
        QFETCH(QJsonValue, data);
        QFETCH(QString, line);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_VOTE));
        const QStringList before = t.room->publicLog()->lines();
        t.deliver(command, data);
        // The whole log is compared, so a half-filled line for an unknown player would be caught,
        // as would a change to an older one.
        if (line.isEmpty()) {
            QCOMPARE(t.room->publicLog()->lines(), before);
            return;
        }
        // Exactly one line more, so a notice written twice fails even though its newest line is
        // right.
        QCOMPARE(t.room->publicLog()->lines().size(), before.size() + 1);
        QCOMPARE(t.room->publicLog()->lines().first(), redOpen + line + QStringLiteral("</font>"));
        QVERIFY(!t.room->CenterTextTimer->running()); // only the monk himself chooses a successor
    }

    void monkNamesTheSheriff()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(13), 2, RoomCodes::STATE_VOTE));
        t.deliver("GAOSENGSI", viewerId);
        // The announcement is written before the instruction to the viewer, so the instruction is
        // at the front and the announcement at index 1.
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("请在四十秒内点击“继承”按钮，选择警长继承人"));
        QVERIFY(t.room->publicLog()->lines().value(1).contains(QStringLiteral("高僧[3]号玩家")));
        QVERIFY(offered(*t.room, t.seat(5)->btnCheng));
    }

    void fooled()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN));
        // The command carries no data; its arrival alone sets the flag. Both logs get the same
        // text, plain in the public one and wrapped in yellow in the team one.
        t.deliver("YUREN", QJsonValue());
        const QString line = QStringLiteral("恭喜你，你被坑了，说话别人看不到，投票无效、操作无效！");
        QVERIFY(t.room->state().beiyu);
        QCOMPARE(t.room->publicLog()->lines().first(), line);
        QCOMPARE(t.room->teamLog()->lines().first(), QStringLiteral("<font color=\"#ffff00\">%1</font>").arg(line));
    }

    void thiefChooses_data()
    {
        // The thief's id comes as text in one row and as a number in the other, and both must be
        // matched against the viewer.
        QTest::addColumn<QJsonValue>("thief");
        QTest::addColumn<QList<int>>("opened");
        QTest::newRow("the viewer") << QJsonValue(QString::number(viewerId)) << QList<int>{8};
        QTest::newRow("another player") << QJsonValue(20005) << QList<int>();
    }
    void thiefChooses()
    {
        QFETCH(QJsonValue, thief);
        QFETCH(QList<int>, opened);
        Table t;
        QVERIFY(sitDown(t, twelve(11), 1, RoomCodes::STATE_ACTION));
        QList<int> offers;
        // Replaces the room's own handler before the command arrives and records the code, so the
        // test sees both whether the choice was opened and with what. The text "8" must reach it
        // as the number 8.
        t.room->operations().ShowSelectShenFen = [&offers](int code) { offers << code; };
        t.deliver("YOUDAOZEI", QJsonObject{{"UserID", thief}, {"SF", "8"}});
        // The waiting line is written in both rows; only the opening of the choice depends on who
        // the thief is.
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("请等待盗贼选择身份！"));
        QCOMPARE(offers, opened);
    }

    void thiefsChoiceRedrawsTheTable()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(11), 1, RoomCodes::STATE_ACTION));
        t.deliver("DZSF", twelve(8));
        // The viewer went in with 11, so 8 shows that the own record was refreshed from the new
        // list, not just the seats.
        QCOMPARE(RoomState::identity(*t.room->state().UserInfo), 8);
        QCOMPARE(t.room->state().roomusers.size(), 12);
        t.deliver("DZSF", QJsonObject{{"x", 1}}); // not a list: the table stays
        QCOMPARE(t.room->state().roomusers.size(), 12);
    }

    void giftLine_data()
    {
        // With Hide on, the receiver's name gives way to the seat number while the sender's stays.
        // Names and gift name hold markup characters on purpose: they must be escaped, since the
        // log lines themselves carry markup.
        QTest::addColumn<QString>("hide");
        QTest::addColumn<QString>("line");
        QTest::newRow("names shown") << "false" << "&lt;i&gt;甲&lt;/i&gt; 给 乙&amp;丙 赠送了礼物[&lt;img src=x&gt;]";
        QTest::newRow("names hidden") << "true" << "&lt;i&gt;甲&lt;/i&gt; 给 [5 号玩家] 赠送了礼物[&lt;img src=x&gt;]";
    }
    void giftLine()
    {
        QFETCH(QString, hide);
        QFETCH(QString, line);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 0, 0, {{"Hide", hide}}));
        t.deliver("GIFT", QJsonObject{{"SendUser", named(seat(20001, 1), "<i>甲</i>")},
                                      {"TargetUser", named(seat(20005, 5), "乙&丙")},
                                      {"Gift", QJsonObject{{"GiftName", "<img src=x>"}}}});
        QCOMPARE(t.room->publicLog()->lines().first(), line);
    }

    void giftResult_data()
    {
        // The result is the part before the bar, and what follows does not matter: "-2|x", "-2"
        // and the number -2 give the same notice. Both 0 and 1 mean success.
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("-1") << QJsonValue("-1|x") << "游戏已经开始啦，无法赠送高级礼物！";
        QTest::newRow("-2") << QJsonValue("-2|x") << "金币不足，礼物赠送失败！";
        QTest::newRow("-2 alone") << QJsonValue("-2") << "金币不足，礼物赠送失败！";
        QTest::newRow("-2 as number") << QJsonValue(-2) << "金币不足，礼物赠送失败！";
        QTest::newRow("0") << QJsonValue("0|12") << "赠送成功！";
        QTest::newRow("1") << QJsonValue("1") << "赠送成功！";
    }
    void giftResult()
    {
        QFETCH(QJsonValue, data);
        QFETCH(QString, message);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 0, 0));
        t.deliver("GIFTRESULT", data);
        QCOMPARE(t.prompts.alerts, QStringList{message});
    }
};

// The moc include after it is needed because the Q_OBJECT class is declared in this source file
// and not in a header.
QTEST_MAIN(tst_RoomRoleEvents)
#include "tst_RoomRoleEvents.moc"
