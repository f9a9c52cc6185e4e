// The seats at the table: the snapshot drawn on the ring, arrivals, departures, readiness and
// its refusals, the refresh rules (own role, wolves seeing wolves, marks, the "shenjing" card)
// and the player-panel request.
#include <QLabel>
#include <QSignalSpy>

#include "RoomScreenFixture.h"
#include "app/MyLabel.h"
#include "room/RoomArrivalHandlers.h"
#include "room/RoomLog.h"
#include "room/RoomSeatRefresh.h"

using namespace RoomScreenFixture;

namespace {

// Three players spread over the ring: seat 1 with IsMaster set, the viewer on seat 3 with
// JingZhang set, and seat 18, the last tile, whose nickname is an image tag. The step touches the
// last record alone: step 0 passes true as the final argument of seat(), step 2 passes false, and
// that is what makes imgOut appear on seat 18.
QJsonArray threeSeats(int step)
{
    QJsonObject host = named(seat(20001, 1, 5, true), "房主大人", true, "2");
    host["IsMaster"] = true;
    QJsonObject sheriff = named(seat(viewerId, 3, 2, true), "月下独行", false);
    sheriff["JingZhang"] = true;
    QJsonObject out = named(seat(20018, 18, 1, step == 0), "<img src=\"http://x/y.png\">", true);
    return QJsonArray{host, sheriff, out};
}

} // namespace

// A test enters a fresh Table with a snapshot, then clicks buttons or delivers server messages and
// reads back both the widgets and the room's state. A slot ending in _data supplies rows for the
// slot of the same name, which runs once per row; the column names and types there must match the
// QFETCH lines here, or the run aborts.
class tst_RoomSeats : public QObject {
    Q_OBJECT

private slots:
    // Step 0 and step 2 take the two sides of the step-dependent expectations: seat 18 is marked
    // as out only in the running game, and btnQiLi is offered only in the waiting room.
    void snapshotFillsTheRing_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("waiting room") << 0;
        QTest::newRow("running game") << 2;
    }
    void snapshotFillsTheRing()
    {
        QFETCH(int, step);
        Table t;
        QVERIFY(t.enter(snapshot(threeSeats(step), step, step ? 3 : 0, step ? 1 : 0)));
        // The loop covers the empty tiles too. An untaken seat still carries its number but is not
        // shown and holds no user record, so a player drawn on a wrong tile fails here as surely
        // as one who is missing.
        for (int n = 1; n <= 18; ++n) {
            const bool taken = n == 1 || n == 3 || n == 18;
            QCOMPARE(t.seat(n)->show(), taken);
            QCOMPARE(t.seat(n)->positionLabel()->text(), QString::number(n));
            QCOMPARE(t.seat(n)->userinfo().has_value(), taken);
        }
        QCOMPARE(t.seat(1)->txtnick->text(), QStringLiteral("房主大人"));
        QCOMPARE(t.seat(1)->txtnick->color(), 0xFF0000u);
        QVERIFY(shown(t.seat(1)->imgMaster));
        QVERIFY(!shown(t.seat(1)->imgJingZhang));
        QVERIFY(shown(t.seat(3)->imgJingZhang));
        // The nickname is shown as written, markup and all (cut to the tile), and fetches nothing.
        QCOMPARE(t.seat(18)->txtnick->text(), QStringLiteral("<img src=\"http://x/y.png\">"));
        // text() gives back the whole nickname while shownText() gives the part that fits the
        // tile. The cut version must still begin with the literal tag and end in U+2026, the
        // ellipsis.
        QVERIFY(t.seat(18)->txtnick->shownText().startsWith(QStringLiteral("<img ")));
        QVERIFY(t.seat(18)->txtnick->shownText().endsWith(QChar(0x2026)));
        QCOMPARE(shown(t.seat(18)->imgOut), step > 0);
        // The viewer (a seer on seat 3) sees the own role only.
        QVERIFY(shown(t.seat(3)->imgIdentity));
        // The picture's "identity" property holds the role number it was drawn for, so the test
        // compares 2, the number given to the viewer in threeSeats, instead of pixels.
        QCOMPARE(t.seat(3)->imgIdentity->property("identity").toInt(), 2);
        QVERIFY(!shown(t.seat(18)->imgIdentity));
        QCOMPARE(t.c().lbIdentity->text(), QStringLiteral("先知"));
        QCOMPARE(shown(t.c().btnQiLi), step == 0);
        QVERIFY(!shown(t.c().btnReady));
    }

    // Follows the viewer through a full round: absent from the snapshot and labelled a spectator,
    // asking for a seat, placed on seat 4 by the READY list, then standing up again through QILI.
    // Both buttons only send a request; it is the list in the server's answer that moves the
    // viewer.
    void standingViewerIsOfferedASeat()
    {
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(20001, 1), "甲")})));
        QVERIFY(shown(t.c().btnReady));
        QCOMPARE(t.c().lbIdentity->text(), QStringLiteral("旁观者"));
        QTest::mouseClick(t.c().btnReady, Qt::LeftButton);
        // The button goes away at the click, before any answer, so a second tap cannot send READY
        // twice.
        QVERIFY(!shown(t.c().btnReady));
        // The command reaches the fake server through the event loop, so the comparison has to be
        // retried until it arrives.
        QTRY_COMPARE(t.sent(), QStringList{"READY"});
        // The server seats the viewer on 4: the stand-up button replaces the seat button.
        t.deliver("READY", QJsonArray{named(seat(20001, 1), "甲"), named(seat(viewerId, 4), "月下独行")});
        QVERIFY(t.seat(4)->show());
        QVERIFY(shown(t.c().btnQiLi));
        QVERIFY(!shown(t.c().btnReady));
        QTest::mouseClick(t.c().btnQiLi, Qt::LeftButton);
        QTRY_COMPARE(t.sent(), (QStringList{"READY", "QILI"}));
        // The data is the JSON string "10001"; the number 10001 would not compare equal.
        QCOMPARE(t.server->received().last().message.value("data"), QJsonValue("10001"));
        // Position 0 means standing: the viewer's record is still in the list but belongs to no
        // tile, so seat 4 empties and the seat button returns.
        t.deliver("QILI", QJsonArray{named(seat(20001, 1), "甲"), named(seat(viewerId, 0), "月下独行")});
        QVERIFY(!t.seat(4)->show());
        QVERIFY(shown(t.c().btnReady));
        QVERIFY(!shown(t.c().btnQiLi));
    }

    // An empty line means that the public log must not grow. The seated count is 1 in every row,
    // because none of these replies carries a list of players and the table has to survive them
    // unchanged.
    void readyReplies_data()
    {
        QTest::addColumn<QJsonValue>("reply");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<int>("seated");
        QTest::newRow("no seat") << QJsonValue("NOPOS") << "没有座位了" << true << 1;
        QTest::newRow("game begun") << QJsonValue("HADBEGIN") << "游戏已经开始啦" << false << 1;
        // A reply of no known form keeps the table and offers the seat button again.
        QTest::newRow("wrong type") << QJsonValue(7) << QString() << true << 1;
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << QString() << true << 1;
    }
    // The click hides btnReady, so a row expecting true shows that the reply brought the button
    // back, and the "game begun" row shows that it stayed away.
    void readyReplies()
    {
        QFETCH(QJsonValue, reply);
        QFETCH(QString, line);
        QFETCH(bool, ready);
        QFETCH(int, seated);
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(20001, 1), "甲")})));
        QTest::mouseClick(t.c().btnReady, Qt::LeftButton);
        // Entering the room may already have logged something, so the count is taken just before
        // the delivery. New lines go to the front of the log, which is why first() is the one to
        // compare.
        const int lines = t.room->publicLog()->lines().size();
        t.deliver("READY", reply);
        if (!line.isEmpty())
            QCOMPARE(t.room->publicLog()->lines().first(), line);
        else
            QCOMPARE(t.room->publicLog()->lines().size(), lines);
        QCOMPARE(shown(t.c().btnReady), ready);
        int taken = 0;
        for (int n = 1; n <= 18; ++n)
            taken += t.seat(n)->show() ? 1 : 0;
        QCOMPARE(taken, seated);
    }

    // The line is compared with its markup, so the colour tags count as well; the HMD line has
    // none. The unknown code expects neither a new line nor a seat button.
    void readyErrors_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("ready");
        QTest::newRow("NOPOS") << "NOPOS" << "<font color=\"#ff0000\">没有座位了</font>" << true;
        QTest::newRow("HADBEGIN") << "HADBEGIN" << "<font color=\"#ff0000\">游戏已经开始啦</font>" << false;
        QTest::newRow("HADZHANWEI") << "HADZHANWEI"
                                    << "<font color=\"#ff0000\">此位置已经被别人提前抢占了，请在其他位置坐下</font>" << true;
        QTest::newRow("HMD") << "HMD" << "你被当前房主拉入了黑名单或者将对方拉入了黑名单，无法入座！" << true;
        QTest::newRow("unknown") << "WHAT" << QString() << false;
    }
    // The viewer already sits on seat 2 as the master, so btnStart is expected and btnQiLi is not,
    // whichever code arrives. The code decides just the log line and btnReady.
    void readyErrors()
    {
        QFETCH(QString, code);
        QFETCH(QString, line);
        QFETCH(bool, ready);
        Table t;
        QJsonObject me = named(seat(viewerId, 2), "月下独行");
        me["IsMaster"] = true;
        QVERIFY(t.enter(snapshot(QJsonArray{me})));
        // Entering must have logged at least one line, because first() may not be called on an
        // empty list. This line is what the unknown code has to leave in front.
        const QString before = t.room->publicLog()->lines().first();
        t.deliver("READYERROR", code);
        QCOMPARE(t.room->publicLog()->lines().first(), line.isEmpty() ? before : line);
        QCOMPARE(shown(t.c().btnReady), ready);
        QVERIFY(!shown(t.c().btnQiLi));
        QVERIFY(shown(t.c().btnStart));
    }

    // ERROR is handled apart from the codes above: the room asks for the hall, exactly once. The
    // spy is connected before the delivery, otherwise the signal would be missed.
    void readyErrorWithBadUserDataLeaves()
    {
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{})));
        QSignalSpy hall(t.room.get(), &roomphone::hallRequested);
        t.deliver("READYERROR", "ERROR");
        QCOMPARE(hall.count(), 1);
    }

    void arrivalsAndDepartures()
    {
        Table t;
        QJsonObject wolf = named(seat(20005, 5, 1, true), "乙");
        wolf["TuoGuan"] = true;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(viewerId, 1, 4), "月下独行"), wolf}, 2, 1)));
        QVERIFY(shown(t.seat(5)->imgTuoGuan));
        // The same player again: no second record, and the autopilot is handed back.
        QJsonObject again = wolf;
        // The repeated record differs in Position and still has TuoGuan set, which shows how
        // little is taken from it: the player stays on seat 5, seat 9 stays empty, and the
        // autopilot mark is cleared although the message says true.
        again["Position"] = 9;
        t.deliver("USERCOME", again);
        QCOMPARE(t.room->state().roomusers.size(), 2);
        QVERIFY(!shown(t.seat(5)->imgTuoGuan));
        QVERIFY(!t.seat(9)->show());
        // A new player is added and drawn.
        t.deliver("USERCOME", named(seat(20007, 7), "丙"));
        QCOMPARE(t.room->state().roomusers.size(), 3);
        QCOMPARE(t.seat(7)->txtnick->text(), QStringLiteral("丙"));
        // A departure rebuilds the table from the remaining players.
        t.deliver("USERLEFT", QJsonObject{{"RoomUsers", QJsonArray{named(seat(viewerId, 1, 4), "月下独行")}}});
        QCOMPARE(t.room->state().roomusers.size(), 1);
        QVERIFY(!t.seat(5)->show());
        QVERIFY(!t.seat(7)->show());
        QVERIFY(t.seat(1)->show());
    }

    void hostSeesStartOnlyBetweenGamesAfterDeparture_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("waiting") << 0;
        QTest::newRow("running") << 3;
    }
    // After USERLEFT the start button depends on the step: shown with 0, hidden with 3. The master
    // flag is in the delivered list as well, since the table is rebuilt from it.
    void hostSeesStartOnlyBetweenGamesAfterDeparture()
    {
        QFETCH(int, step);
        Table t;
        QJsonObject me = named(seat(viewerId, 2, 5), "月下独行");
        me["IsMaster"] = true;
        QVERIFY(t.enter(snapshot(QJsonArray{me}, step, step ? 1 : 0)));
        t.deliver("USERLEFT", QJsonObject{{"RoomUsers", QJsonArray{me}}});
        QCOMPARE(shown(t.c().btnStart), step == 0);
        // QILI brings btnStart whatever the step, so in the "running" row the button goes from
        // hidden to shown here.
        t.deliver("QILI", QJsonArray{me});
        QVERIFY(shown(t.c().btnStart));
    }

    // The viewer and seat 2 both have identity 1 and seat 3 has 2. A fellow wolf's role is drawn
    // from the server's record, while seat 3 shows nothing until the viewer marks it.
    void wolvesSeeWolvesAndMarksStay()
    {
        Table t;
        QJsonArray users{named(seat(viewerId, 1, 1), "月下独行"), named(seat(20002, 2, 1), "狼二"),
                         named(seat(20003, 3, 2), "预言家")};
        QVERIFY(t.enter(snapshot(users, 1, 1)));
        QCOMPARE(t.seat(2)->imgIdentity->property("identity").toInt(), 1);
        QVERIFY(!shown(t.seat(3)->imgIdentity));
        QVERIFY(shown(t.c().btnZiBao));
        // The mark is put straight into the state, so nothing is drawn until the refresh. It says
        // 4 where the server's record says 2, so a 4 on the tile can only have come from the mark.
        t.room->state().BiaoZhuArray.append(QJsonObject{{"pos", 3}, {"shenfen", 4}});
        t.room->RefreshRoomUsers();
        QCOMPARE(t.seat(3)->imgIdentity->property("identity").toInt(), 4);
        // An arrival redraws the seats too, and must not wipe the mark from seat 3.
        t.deliver("USERCOME", named(seat(20009, 9), "丁"));
        QCOMPARE(t.seat(3)->imgIdentity->property("identity").toInt(), 4);
    }

    // The card turns 4 and 2 into 1, turns 1 into 2 and leaves 5 alone. As the result of one
    // rewrite is the input of another, applying it to an already rewritten role would go wrong:
    // the witch would go 4, 1, 2.
    void shenjingRewritesOnceFromTheServersIdentity_data()
    {
        QTest::addColumn<int>("identity");
        QTest::addColumn<int>("shown");
        QTest::newRow("witch") << 4 << 1;
        QTest::newRow("seer") << 2 << 1;
        QTest::newRow("wolf") << 1 << 2;
        QTest::newRow("villager") << 5 << 5;
    }
    void shenjingRewritesOnceFromTheServersIdentity()
    {
        QFETCH(int, identity);
        QFETCH(int, shown);
        Table t;
        QJsonObject snap = snapshot(QJsonArray{named(seat(viewerId, 1, identity), "月下独行")}, 2, 1);
        // LastMoon has to be in the snapshot before entering, because the first pass of the loop
        // checks the role before any explicit refresh.
        snap["LastMoon"] = "shenjing";
        QVERIFY(t.enter(snap));
        // Three passes with a refresh after each: a rewrite starting from the shown role would
        // flip 1 to 2 on the second pass. Starting from the server's identity gives the same
        // answer each time.
        for (int refresh = 0; refresh < 3; ++refresh) {
            QCOMPARE(RoomState::identity(*t.room->state().UserInfo), shown);
            QCOMPARE(t.c().lbIdentity->text(), t.room->GetIdentity(shown));
            QCOMPARE(t.seat(1)->imgIdentity->property("identity").toInt(), shown);
            t.room->RefreshRoomUsers();
        }
        t.deliver("USERCOME", named(seat(20002, 2), "乙"));
        QCOMPARE(RoomState::identity(*t.room->state().UserInfo), shown);
    }

    // A room that hides its players names them after their seats everywhere: on the tile, in the
    // room's records that the panel and the result lines read, and in the viewer's own record.
    void hiddenRoomRenamesTheRecords()
    {
        Table t;
        // Hide is passed as the text "true" along with the room's data. The step is non-zero, so
        // the renaming is checked in a running game.
        QVERIFY(t.enter(snapshot(threeSeats(2), 2, 3, 1), {{"Hide", "true"}}));
        QCOMPARE(t.seat(1)->txtnick->text(), QStringLiteral("1号玩家"));
        QStringList names;
        for (const QJsonObject& record : t.room->state().roomusers)
            names << record.value("User").toObject().value("NickName").toString();
        // The number in the name is the seat, not the place in the list: the third record becomes
        // 18, and its markup nickname is gone.
        QCOMPARE(names, (QStringList{"1号玩家", "3号玩家", "18号玩家"}));
        QCOMPARE(t.room->state().UserInfo->value("User").toObject().value("NickName").toString(),
                 QStringLiteral("3号玩家"));
        // The rest of the player's data stays.
        QCOMPARE(t.room->state().roomusers.first().value("User").toObject().value("UserLevel").toString(),
                 QStringLiteral("2"));
    }

    void tapOnASeatAsksForThePlayerPanel()
    {
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(viewerId, 1, 5), "月下独行"), named(seat(20003, 3, 2), "丙")}, 2, 3, 3)));
        t.room->state().usermessages.append(QJsonObject{{"MSG", "我是好人"}, {"CurrentFayan", 3}});
        t.room->state().usermessages.append(QJsonObject{{"MSG", "7:插话"}, {"CurrentFayan", 5}});
        QSignalSpy panel(&t.room->seats(), &RoomSeatRefresh::playerPanelRequested);
        // The tile's handler is called directly with the seat number and its record. Of the two
        // messages stored above, only the one with CurrentFayan 3 may reach the request; the other
        // was said during seat 5's turn.
        t.seat(3)->ShowUserAction(3, t.seat(3)->userinfo());
        QCOMPARE(panel.count(), 1);
        const QJsonObject request = panel.first().first().toJsonObject();
        QCOMPARE(request.value("Position").toInt(), 3);
        QCOMPARE(request.value("UserMessages").toArray(), QJsonArray{"我是好人"});
        QCOMPARE(request.value("CurrentCount").toInt(), 0);
        QCOMPARE(request.value("RepeatCount").toInt(), 0);
        // An empty seat during a game asks for nothing.
        t.seat(8)->ShowUserAction(8, std::nullopt);
        QCOMPARE(panel.count(), 1);
    }

    // A player who said many of the longest lines: the panel's record holds the newest whole lines
    // that fit its budget, in the order they were said; the other seats' lines take none of it.
    void theSpeechRecordHoldsTheNewestLinesThatFit()
    {
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(viewerId, 1, 5), "月下独行"), named(seat(20003, 3, 2), "丙")}, 2, 3, 3)));
        QJsonArray& said = t.room->state().usermessages;
        const QString run(RoomLog::MaxLineLength, 'x');
        // Each pass adds one line for seat 3 and one for seat 5, so about half of the record
        // belongs to somebody else. The running number keeps seat 3's lines distinct, which lets
        // the comparison catch a wrong order or a wrong cut.
        for (int i = 0; said.size() < RoomLog::MaxLines - 1; ++i) {
            said.append(QJsonObject{{"MSG", QStringLiteral("%1 ").arg(i) + run}, {"CurrentFayan", 3}});
            said.append(QJsonObject{{"MSG", "7:" + run}, {"CurrentFayan", 5}});
        }
        said.append(QJsonObject{{"MSG", "最新"}, {"CurrentFayan", 3}});
        QStringList whole;
        for (const QJsonValue& line : std::as_const(said))
            if (line["CurrentFayan"].toInt() == 3)
                whole << line["MSG"].toString();
        QStringList expected;
        // The size starts at -1 so that the separator is charged between lines and not before the
        // first. The newest line has 2 characters: -1 + 1 + 2 = 2. A line of n characters after it
        // adds n + 1.
        for (qsizetype i = whole.size() - 1, size = -1; i >= 0; --i) {
            size += 1 + whole.at(i).size();
            // The walk ends at the first line that does not fit; an older, shorter one is not
            // tried, so the record has no gaps.
            if (size > RoomLog::MaxRecordChars)
                break;
            expected.prepend(whole.at(i));
        }
        // Both checks guard the test itself: more than one line must fit and at least one must be
        // dropped, or the budget would not have been exercised.
        QVERIFY(expected.size() > 1);
        QVERIFY(expected.size() < whole.size());

        QSignalSpy panel(&t.room->seats(), &RoomSeatRefresh::playerPanelRequested);
        t.seat(3)->ShowUserAction(3, t.seat(3)->userinfo());
        QCOMPARE(panel.count(), 1);
        QStringList record;
        for (const QJsonValue& line : panel.first().first().toJsonObject().value("UserMessages").toArray())
            record << line.toString();
        QCOMPARE(record, expected);
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after it
// for the test to link.
QTEST_MAIN(tst_RoomSeats)
#include "tst_RoomSeats.moc"
