// The seat requests passed up by the tiles and the player panel (kick, take a seat, grab a seat)
// and the server's notices of a kick and of a grab.
#include "SeatActionsKit.h"
#include "platform/Timer.h"

using namespace SeatActionsKit;

namespace {

// Before a game, the viewer on seat 3 with VIP level `level`.
bool beforeGame(Table& t, const QString& level = "0", const QJsonObject& columns = {})
{
    // Index 2 holds seat 3. Qt's toObject() returns a copy, so the changed user must be put back
    // into the record and the record into the array; without either step the level would be lost.
    QJsonArray users = twelve(5);
    QJsonObject own = users.at(2).toObject();
    QJsonObject user = own.value("User").toObject();
    user.insert("UserLevel", level);
    own.insert("User", user);
    users.replace(2, own);
    return sitDown(t, users, 0, 0, columns);
}

// One row as the server's seat list has it. Position 0 is a player in the room without a seat.
QJsonObject record(int userId, int position, const QString& nick, bool master = false)
{
    QJsonObject r = named(seat(userId, position), nick);
    r.insert("IsMaster", master);
    return r;
}

} // namespace

// The tests work in two directions. Requests are made through operations(), as a tile would, and
// checked by what was asked, alerted and sent. Notices are delivered as server commands and
// checked by the seats, buttons and log they leave.
class tst_RoomSeatRequests : public QObject {
    Q_OBJECT

private slots:
    void protectedRoomRefusesKickAndGrab_data()
    {
        // The flag is text and both spellings of true must count.
        QTest::addColumn<QString>("protect");
        QTest::addColumn<bool>("refused");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("false") << "false" << false;
    }
    void protectedRoomRefusesKickAndGrab()
    {
        QFETCH(QString, protect);
        QFETCH(bool, refused);
        Table t;
        // VIP level "1" keeps the grab from being turned down for lack of VIP, so a refusal here
        // can come only from the protection.
        QVERIFY(beforeGame(t, "1", {{"Protect", protect}}));
        t.room->operations().DoKick(20005);
        t.room->operations().DoQiangWei(20007);
        if (refused) {
            QCOMPARE(t.prompts.alerts, (QStringList{"此房间为保护房间，不可以踢人", "此房间为保护房间，不可以进行抢位"}));
            QVERIFY(t.prompts.questions.isEmpty());
            // Waits for timers to run out before reading, since a command sent a little later
            // would escape a check made at once.
            QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
            return;
        }
        // A kick goes at once with the player's id as a number; a grab only after its question.
        QCOMPARE(t.sentSoFar(), (QStringList{"KICK", "QIANGWEI"}));
        QCOMPARE(waitSent(t, "KICK").first().value("data"), QJsonValue(20005));
        QCOMPARE(t.prompts.questions, QStringList{"抢位要花费20金币，确定要抢吗？"});
        QCOMPARE(waitSent(t, "QIANGWEI").first().value("data"), QJsonValue(20007));
        QVERIFY(t.prompts.alerts.isEmpty());
    }

    // The refusal rows' check itself: a protected room that refuses the kick on screen but sends
    // it 100 ms later from a timer is caught, though a marker written at once comes before it.
    void kickPutOffOnATimerIsCaught()
    {
        Table t;
        QVERIFY(beforeGame(t, "1", {{"Protect", "True"}}));
        t.room->operations().DoKick(20005);
        // Fires once after 100 ms. It is declared after the table and so destroyed before it,
        // which keeps its handler from running on a table that is gone.
        Timer late(100, 1);
        connect(&late, &Timer::timer, &late, [&t] { t.room->sendCommand(QStringLiteral("KICK"), 20005); });
        late.start();
        QCOMPARE(t.prompts.alerts, QStringList{"此房间为保护房间，不可以踢人"});
        // Nothing has been sent yet at this point, so the KICK found by the next check can only be
        // the timer's.
        QCOMPARE(t.sentSoFar(), QStringList{});
        QCOMPARE(t.sentOnceTimersRanOut(), QStringList{"KICK"});
    }

    void grabNeedsVipAndAYes_data()
    {
        // The row without VIP would answer yes, so the missing command there is due to the level
        // and not to the answer. The VIP row answers no, so the question is asked and still
        // nothing goes out.
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("asked");
        QTest::newRow("no VIP") << "0" << true << "非VIP无法抢位！" << false;
        QTest::newRow("VIP says no") << "1" << false << "" << true;
    }
    void grabNeedsVipAndAYes()
    {
        QFETCH(QString, level);
        QFETCH(bool, answer);
        QFETCH(QString, alert);
        QFETCH(bool, asked);
        Table t;
        QVERIFY(beforeGame(t, level));
        t.prompts.answer = answer;
        t.room->operations().DoQiangWei(20007);
        QCOMPARE(t.prompts.alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(!t.prompts.questions.isEmpty(), asked);
        QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
    }

    void takeASeat()
    {
        Table t;
        QVERIFY(beforeGame(t));
        // An id unlike viewerId shows that the request takes it from the room's state; with seat 4
        // it is sent as "57|4".
        t.room->state().UserID = QStringLiteral("57");
        // Shown first, so that finding it hidden afterwards proves that taking the seat hid it.
        t.c().btnReady->show();
        t.room->operations().ZhanWei(4);
        QCOMPARE(waitSent(t, "ZHANWEI").first().value("data"), QJsonValue("57|4"));
        QVERIFY(!shown(t.c().btnReady));
    }

    void kickNotice_data()
    {
        // The log line is written for both players, but the alert is only for the viewer who was
        // kicked.
        QTest::addColumn<int>("kicked");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("the viewer") << viewerId << QStringList{"您被房主踢出了房间，办理VIP，永不担心被踢！"};
        QTest::newRow("another player") << 20005 << QStringList();
    }
    void kickNotice()
    {
        QFETCH(int, kicked);
        QFETCH(QStringList, alerts);
        Table t;
        QVERIFY(beforeGame(t));
        // The id comes as text, and the nickname holds tags that must reach the log escaped.
        t.deliver("KICK", QJsonObject{{"UserID", QString::number(kicked)}, {"User", QJsonObject{{"NickName", "<b>阿飞</b>"}}}});
        QCOMPARE(t.prompts.alerts, alerts);
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("[&lt;b&gt;阿飞&lt;/b&gt;]被房主踢出了房间！ "));
        QCOMPARE(t.room->state().roomusers.size(), 12); // the departure comes with the seat commands
    }

    void viewerLosesTheSeat()
    {
        Table t;
        QVERIFY(beforeGame(t));
        // The three buttons start opposite to what is expected at the end, so each check needs a
        // real change.
        t.c().btnStart->show();
        t.c().btnQiLi->show();
        t.c().btnReady->hide();
        // Seat 7's player takes seat 3; the viewer stands; nobody in the new list is the host.
        const QJsonObject grabber = record(20007, 7, "抢位王");
        // The new list is the full table, not a set of changes: twelve records become three.
        // SendUser still gives the grabber's old seat 7, while the list already has him on 3.
        QJsonArray after;
        after.append(record(20007, 3, "抢位王"));
        after.append(record(viewerId, 0, "月下独行"));
        after.append(record(20001, 1, "玩家1"));
        t.deliver("QIANGWEI", QJsonObject{{"SendUser", grabber}, {"TargetUser", record(viewerId, 3, "月下独行")}, {"RoomUsers", after}});
        QCOMPARE(t.prompts.alerts, QStringList{"您的位置被 抢位王 抢啦，办理VIP，永不担心被抢位！"});
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("[抢位王]抢了[月下独行]的位置！ "));
        QVERIFY(offered(*t.room, t.c().btnReady));
        QVERIFY(!shown(t.c().btnStart));
        QVERIFY(!shown(t.c().btnQiLi));
        QCOMPARE(t.room->state().roomusers.size(), 3);
        QVERIFY(!t.seat(7)->userinfo()); // the grabber's old seat is empty
        // value_or turns an empty seat into an empty record, so a missing player fails the
        // comparison instead of being read from an empty optional.
        QCOMPARE(RoomState::userId(t.seat(3)->userinfo().value_or(QJsonObject())), QStringLiteral("20007"));
    }

    void viewerGrabsTheSeat_data()
    {
        // A from of 0 is a viewer who was standing. The master flag goes into the new list and
        // decides whether the start button shows.
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("master");
        QTest::newRow("from seat 3, now host") << 3 << true;
        QTest::newRow("not seated before") << 0 << false;
    }
    void viewerGrabsTheSeat()
    {
        QFETCH(int, from);
        QFETCH(bool, master);
        Table t;
        QVERIFY(beforeGame(t, "1"));
        t.c().btnReady->show();
        // Set to the opposite of the expected result, so both rows require the notice to switch
        // it.
        t.c().btnStart->setVisible(!master);
        QJsonArray after;
        after.append(record(viewerId, 5, "月下独行", master));
        after.append(record(20005, 0, "玩家5"));
        t.deliver("QIANGWEI", QJsonObject{{"SendUser", record(viewerId, from, "月下独行")},
                                          {"TargetUser", record(20005, 5, "玩家5")},
                                          {"RoomUsers", after}});
        QVERIFY(t.prompts.alerts.isEmpty());
        QVERIFY(!shown(t.c().btnReady));
        QCOMPARE(shown(t.c().btnStart), master);
        QCOMPARE(t.room->state().ownPosition(), 5);
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("[月下独行]抢了[玩家5]的位置！ "));
    }

    void grabNoticeWithoutSeatListKeepsTheTable()
    {
        Table t;
        QVERIFY(beforeGame(t));
        // Without RoomUsers there is nothing to redraw from. The named players alone must not move
        // anyone: all twelve records stay and seat 5 keeps its player.
        t.deliver("QIANGWEI", QJsonObject{{"SendUser", record(20007, 0, "甲")}, {"TargetUser", record(20005, 5, "乙")}});
        QCOMPARE(t.room->state().roomusers.size(), 12);
        QVERIFY(t.seat(5)->userinfo());
    }
};

QTEST_MAIN(tst_RoomSeatRequests)
#include "tst_RoomSeatRequests.moc"
