// The table's own controls: the quick replies and the host's switch over them, auto-play with its
// four starts, the vote to remove the host, and the seat requests (kick, take a seat, grab).
#include <QLabel>

#include "SeatActionsKit.h"
#include "app/User.h"
#include "room/RoomChatHandlers.h"

using namespace SeatActionsKit;

namespace {

// The viewer (seat 3) at a game in its day speeches, or at a table before a game.
bool atTable(Table& t, bool inGame, bool viewerAlive = true, const QJsonObject& columns = {})
{
    // Seats twelve players directly in the wanted phase, without playing through a night. Step 1
    // with STATE_FAYAN means a game in its speeches; zero for both means no game.
    return sitDown(t, twelve(5, viewerAlive), inGame ? 1 : 0, inGame ? RoomCodes::STATE_FAYAN : 0, columns);
}

// Reduces captured messages to their payloads in order of arrival, so a test can compare a whole
// exchange in one go. A message without data yields an undefined value and not a gap.
QList<QJsonValue> dataOf(const QList<QJsonObject>& messages)
{
    QList<QJsonValue> values;
    for (const QJsonObject& m : messages)
        values << m.value("data");
    return values;
}

} // namespace

// The tests tap real buttons or deliver server commands, then compare three things: what was sent,
// what the log says and which buttons are offered. Refusals are checked as closely as successes,
// since some must raise an alert and others must pass in silence.
class tst_RoomTableControls : public QObject {
    Q_OBJECT

private slots:
    // Walks the dispatcher's own command table, so a command added there without a handler fails
    // here. Names are collected first, and the failure then lists every missing one together.
    void everyCommandHasItsHandler()
    {
        roomphone room;
        QStringList unhandled;
        for (const RoomDispatcher::Command& command : RoomDispatcher::commands()) {
            if (!room.dispatcher().hasHandler(QString::fromLatin1(command.name)))
                unhandled << QString::fromLatin1(command.name);
        }
        QCOMPARE(unhandled, QStringList());
    }

    // The follow-up index is (index + 2) modulo 11: 5 gives 7, 10 gives 12 and wraps to 1, 9 gives
    // 11 and wraps to 0. The lines are compared exactly, including the plain "!" that ends the NO
    // line before a game.
    void quickReply_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("inGame");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("nextIndex");
        QTest::addColumn<QString>("line");
        QTest::newRow("yes in a game") << true << true << 5 << 7 << "<font color=\"#ccff99\">[3]号说:YES！</font>";
        QTest::newRow("no in a game, counter wraps") << false << true << 10 << 1 << "<font color=\"#ccff99\">[3]号说:NO！</font>";
        QTest::newRow("yes before a game") << true << false << 0 << 2 << "月下独行:YES！";
        QTest::newRow("no before a game") << false << false << 9 << 0 << "月下独行:NO!";
    }
    void quickReply()
    {
        QFETCH(bool, yes);
        QFETCH(bool, inGame);
        QFETCH(int, index);
        QFETCH(int, nextIndex);
        QFETCH(QString, line);
        Table t;
        QVERIFY(atTable(t, inGame));
        // Shown by hand so that the click lands whatever the current phase does with these
        // buttons.
        t.c().btnYes->show();
        t.c().btnNo->show();
        t.room->setIndex(index);
        QTest::mouseClick(yes ? t.c().btnYes : t.c().btnNo, Qt::LeftButton);
        // The kick serves as a probe: it is the next message sent, so its index reveals where the
        // reply left the counter.
        t.room->operations().DoKick(20005);
        const QList<QJsonObject> replies = waitSent(t, "PUBLICMESSAGE");
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies.first().value("data"), QJsonValue(yes ? "YES" : "NO"));
        QCOMPARE(replies.first().value("index"), QJsonValue(index));
        QCOMPARE(waitSent(t, "KICK").first().value("index"), QJsonValue(nextIndex));
        QCOMPARE(t.room->publicLog()->lines().first(), line);
        // Only the tapped button goes: the other answer is still open this turn.
        QCOMPARE(shown(t.c().btnYes), !yes);
        QCOMPARE(shown(t.c().btnNo), yes);
    }

    // The two rows each break one condition and keep the other, so each is shown to be enough on
    // its own to block a reply.
    void quickReplyIgnoredForOutOrUnseatedViewer_data()
    {
        QTest::addColumn<bool>("seated");
        QTest::addColumn<bool>("alive");
        QTest::newRow("out of the game") << true << false;
        QTest::newRow("not seated") << false << true;
    }
    void quickReplyIgnoredForOutOrUnseatedViewer()
    {
        QFETCH(bool, seated);
        QFETCH(bool, alive);
        Table t;
        QVERIFY(atTable(t, true, alive));
        // Position 0 stands for a viewer without a seat. It is set after the entry, in the same
        // record the room reads when the button is tapped.
        if (!seated)
            t.room->state().UserInfo->insert("Position", 0);
        // The log is kept for comparison because the tap must leave no trace at all: no message,
        // no new line and no alert.
        const QStringList before = t.room->publicLog()->lines();
        t.c().btnYes->show();
        QTest::mouseClick(t.c().btnYes, Qt::LeftButton);
        QCOMPARE(t.sentSoFar(), QStringList{});
        QCOMPARE(t.room->publicLog()->lines(), before);
        QVERIFY(t.prompts.alerts.isEmpty());
    }

    // The value counts by truthiness as in a script. False, 0, empty text and null forbid the
    // replies, while non-empty text allows them even when it reads "false" or "0".
    void hostSwitchesQuickReplies_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("zero") << QJsonValue(0) << false;
        QTest::newRow("empty text") << QJsonValue("") << false;
        QTest::newRow("null") << QJsonValue() << false;
        QTest::newRow("text false allows") << QJsonValue("false") << true;
        QTest::newRow("text 0 allows") << QJsonValue("0") << true;
        QTest::newRow("true") << QJsonValue(true) << true;
    }
    void hostSwitchesQuickReplies()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, allowed);
        Table t;
        QVERIFY(atTable(t, true));
        const QString disabledLine = QStringLiteral("房主禁用了YES和NO按钮");
        // Delivered twice to show that each ban is announced, even if the replies were already
        // off: two lines when forbidden, none when allowed.
        t.deliver("YESNO", value);
        t.deliver("YESNO", value);
        QCOMPARE(countLine(t.room->publicLog(), disabledLine), allowed ? 0 : 2);
        t.c().btnYes->show();
        QTest::mouseClick(t.c().btnYes, Qt::LeftButton);
        if (allowed) {
            QCOMPARE(t.sentSoFar(), QStringList{"PUBLICMESSAGE"});
            QVERIFY(t.prompts.alerts.isEmpty());
            return;
        }
        // The refusal explains itself with an alert and leaves the button in place, unlike a reply
        // that went through, which hides the tapped button.
        QCOMPARE(t.prompts.alerts, QStringList{"房主禁用了YES和NO功能"});
        QCOMPARE(t.sentSoFar(), QStringList{});
        QVERIFY(offered(*t.room, t.c().btnYes));
        // Allowed again, the same tap speaks.
        t.deliver("YESNO", true);
        QTest::mouseClick(t.c().btnYes, Qt::LeftButton);
        QCOMPARE(dataOf(waitSent(t, "PUBLICMESSAGE")), QList<QJsonValue>{QJsonValue("YES")});
    }

    // Four rounds of start and stop, then a fifth start that must fail. Starts alone use up the
    // allowance; a stop adds nothing to the count shown in the log.
    void autoPlayStartsFourTimesAGame()
    {
        Table t;
        QVERIFY(atTable(t, true));
        QVERIFY(offered(*t.room, t.c().btnTuoGuan));
        for (int n = 1; n <= 4; ++n) {
            QTest::mouseClick(t.c().btnTuoGuan, Qt::LeftButton);
            // The count is written after the start notice, so it stands at index 0 with the notice
            // below it.
            QCOMPARE(t.room->publicLog()->lines().value(0), QStringLiteral("已托管[%1]次，最多可托管4次").arg(n));
            QCOMPARE(t.room->publicLog()->lines().value(1), QStringLiteral("启动了系统托管！"));
            QVERIFY(offered(*t.room, t.c().btnXiaoTuo));
            QVERIFY(!shown(t.c().btnTuoGuan));
            QVERIFY(shown(t.seat(3)->imgTuoGuan));
            // A redraw of the seats keeps the viewer on auto-play.
            t.room->RefreshRoomUsers();
            QVERIFY(!shown(t.c().btnTuoGuan));
            QTest::mouseClick(t.c().btnXiaoTuo, Qt::LeftButton);
            QCOMPARE(t.room->publicLog()->lines().value(0), QStringLiteral("取消了系统托管！"));
            QVERIFY(offered(*t.room, t.c().btnTuoGuan));
            QVERIFY(!shown(t.c().btnXiaoTuo));
            QVERIFY(!shown(t.seat(3)->imgTuoGuan));
        }
        // The fifth tap raises the alert and changes nothing: auto-play stays off and the stop
        // button stays hidden.
        QTest::mouseClick(t.c().btnTuoGuan, Qt::LeftButton);
        QCOMPARE(t.prompts.alerts, QStringList{"对不起，托管次数不能超过4次"});
        // Four rounds make eight messages, true for a start and false for a stop. The full list of
        // commands is compared next, so a ninth message from the refused tap would show.
        QCOMPARE(dataOf(waitSent(t, "TUOGUAN", 8)),
                 (QList<QJsonValue>{true, false, true, false, true, false, true, false}));
        QCOMPARE(t.sentSoFar(), QStringList(8, "TUOGUAN"));
        QVERIFY(!shown(t.c().btnXiaoTuo));
    }

    void autoPlayOnlyForALivingPlayerInAGame_data()
    {
        QTest::addColumn<bool>("inGame");
        QTest::addColumn<bool>("alive");
        QTest::newRow("no game") << false << true;
        QTest::newRow("out of the game") << true << false;
    }
    void autoPlayOnlyForALivingPlayerInAGame()
    {
        QFETCH(bool, inGame);
        QFETCH(bool, alive);
        Table t;
        QVERIFY(atTable(t, inGame, alive));
        // Forced into view because the button may be hidden in these situations; the test is about
        // the handler's own guard, not the button's visibility.
        t.c().btnTuoGuan->show();
        QTest::mouseClick(t.c().btnTuoGuan, Qt::LeftButton);
        QCOMPARE(t.sentSoFar(), QStringList{});
        // A tap that is ignored must not cost one of the four starts either.
        QCOMPARE(t.room->state().TuoGuanCiShu, 0);
        QVERIFY(t.prompts.alerts.isEmpty());
    }

    // Auto-play ordered by the server goes through a different path from the viewer's tap: it
    // switches icons and, for the viewer's own seat, the buttons, but leaves the count of starts
    // alone.
    void serverPutsSeatsOnAutoPlay()
    {
        Table t;
        QVERIFY(atTable(t, true));
        t.deliver("TUOGUAN", QJsonObject{{"Position", 5}, {"TuoGuan", true}});
        QVERIFY(shown(t.seat(5)->imgTuoGuan));
        QVERIFY(offered(*t.room, t.c().btnTuoGuan)); // another seat leaves the viewer's buttons
        t.deliver("TUOGUAN", QJsonObject{{"Position", 5}, {"TuoGuan", false}});
        QVERIFY(!shown(t.seat(5)->imgTuoGuan));
        // The viewer's own seat: switched to "取托" without using up a start.
        t.deliver("TUOGUAN", QJsonObject{{"Position", 3}, {"TuoGuan", true}});
        QVERIFY(shown(t.seat(3)->imgTuoGuan));
        QVERIFY(offered(*t.room, t.c().btnXiaoTuo));
        QVERIFY(!shown(t.c().btnTuoGuan));
        QCOMPARE(t.room->state().TuoGuanCiShu, 0);
        // Auto-play put on by the server can be ended by the viewer like one started by hand, and
        // the server is told with false.
        QTest::mouseClick(t.c().btnXiaoTuo, Qt::LeftButton);
        QCOMPARE(dataOf(waitSent(t, "TUOGUAN")), QList<QJsonValue>{QJsonValue(false)});
        // Off for the viewer's own seat only hides the icon.
        t.deliver("TUOGUAN", QJsonObject{{"Position", 3}, {"TuoGuan", true}});
        t.deliver("TUOGUAN", QJsonObject{{"Position", 3}, {"TuoGuan", false}});
        QVERIFY(!shown(t.seat(3)->imgTuoGuan));
        QVERIFY(shown(t.c().btnXiaoTuo));
        // A notice without a seat touches no icon.
        t.deliver("TUOGUAN", QJsonObject{{"TuoGuan", true}});
        // The other eleven seats are checked, so a message lacking a position cannot fall through
        // to some default seat.
        for (int n = 1; n <= 12; ++n)
            QVERIFY(n == 3 || !shown(t.seat(n)->imgTuoGuan));
    }

    // The vote needs a seat, no game in progress and a yes to the question. The last three rows
    // each fail one of these, and just the first may send.
    void hostRemovalVote_data()
    {
        QTest::addColumn<bool>("seated");
        QTest::addColumn<bool>("inGame");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("sends");
        QTest::newRow("seated before a game, yes") << true << false << true << true;
        QTest::newRow("seated before a game, no") << true << false << false << false;
        QTest::newRow("during a game") << true << true << true << false;
        QTest::newRow("not seated") << false << false << true << false;
    }
    void hostRemovalVote()
    {
        QFETCH(bool, seated);
        QFETCH(bool, inGame);
        QFETCH(bool, answer);
        QFETCH(bool, sends);
        Table t;
        QVERIFY(atTable(t, inGame, true, {{"Protect", "true"}}));
        if (!seated)
            t.room->state().UserInfo->insert("Position", 0);
        t.prompts.answer = answer;
        t.c().btnOutMaster->show();
        QTest::mouseClick(t.c().btnOutMaster, Qt::LeftButton);
        // An unmet condition gives the alert and no question, whereas a no gives neither alert nor
        // message. That is why the answer plays no part in this value.
        const bool refused = !seated || inGame;
        QCOMPARE(t.prompts.alerts, refused ? QStringList{"游戏已开始或您没有坐下，无法执行踢出房主操作"} : QStringList());
        QCOMPARE(t.prompts.questions.size(), refused ? 0 : 1);
        // The payload is compared as text, so the number 10001 would not match.
        if (sends)
            QCOMPARE(dataOf(waitSent(t, "OUTMASTER")), QList<QJsonValue>{QJsonValue("10001")});
        // Runs for the rows that send and those that do not; in the first case it also rules out a
        // second command beside the vote.
        QCOMPARE(t.sentSoFar(), sends ? QStringList{"OUTMASTER"} : QStringList{});
    }

    void hostRemovalNotices_data()
    {
        QTest::addColumn<bool>("host");
        QTest::newRow("the host") << true;
        QTest::newRow("another player") << false;
    }
    void hostRemovalNotices()
    {
        QFETCH(bool, host);
        Table t;
        QVERIFY(atTable(t, false));
        // The flag is set on the viewer's own record, which decides below whether the removal
        // concerns the viewer.
        t.room->state().UserInfo->insert("IsMaster", host);
        t.deliver("OUTMASTER", 6);
        QCOMPARE(t.room->publicLog()->lines().first(),
                 QStringLiteral("[6]号玩家执行了踢出房主操作，如果超过半数的玩家执行踢出房主操作，房主将被踢出房间！"));
        // Everyone gets the line in the log, but the alert about being removed is for the host
        // alone. The vote notice before it raises no alert for either.
        t.deliver("KICKMASTER", QJsonValue());
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("由于超过半数的玩家执行了踢出房主操作，房主被踢出了房间！"));
        QCOMPARE(t.prompts.alerts,
                 host ? QStringList{"由于超过半数的玩家执行了踢出房主操作，您被踢出了房间！"} : QStringList());
    }
};

QTEST_MAIN(tst_RoomTableControls)
#include "tst_RoomTableControls.moc"
