// Speeches and last words, surrender, the end of a game with the table's reset, players put out
// for inactivity, being sent away by a second entry, and the refresh of a lost connection.
#include <QLineEdit>
#include <QSignalSpy>

#include "RoomScreenFixture.h"
#include "platform/SoundEffect.h"
#include "platform/Timer.h"
#include "room/RoomEndHandlers.h"
#include "room/RoomGamePhases.h"

using namespace RoomScreenFixture;

namespace {

// Builds a roster of twelve where seat n carries user id 20000 + n, except seat 3, which is the
// viewer. The arguments change the viewer's record alone; the other eleven keep identity 5 and
// stay alive. The speech tests rely on this numbering: seat 7 is user 20007 and seat 9 is user
// 20009.
QJsonArray players(int viewerIdentity = 5, bool alive = true)
{
    QJsonArray users;
    for (int n = 1; n <= 12; ++n) {
        const bool own = n == 3;
        users.append(named(seat(own ? viewerId : 20000 + n, n, own ? viewerIdentity : 5, own ? alive : true),
                           QStringLiteral("玩家%1").arg(n)));
    }
    return users;
}

// A game under way (night 1 over) with the viewer on seat 3.
bool inGame(Table& t, const QJsonObject& columns = {}, int identity = 5)
{
    // The viewer enters alone at the table; the other eleven come with the roster in START. A
    // failed entry returns false, so callers wrap the call in QVERIFY and stop there instead of
    // testing a room that never opened.
    if (!t.enter(snapshot(QJsonArray{named(seat(viewerId, 3), "月下独行")}), columns))
        return false;
    t.deliver("START", players(identity));
    t.deliver("ACTIONBEGIN", players(identity));
    // The night's countdowns over the log run their course: the werewolves' and the witch's.
    t.clock->advance(40000);
    // The closing message repeats the same roster with everybody alive, so the night leaves no
    // deaths and each test starts from twelve living players.
    t.deliver("ACTIONEND", QJsonObject{{"CunZhangDead", false}, {"Moon", ""}, {"RoomUsers", players(identity)}, {"Notes", QJsonArray()}});
    return true;
}

} // namespace

// Each test builds its own Table, drives the room by delivering server commands, and reads the
// result from the widgets, the state, the logs and what the fake server received. Game time moves
// only when a test advances the table's clock, so time limits can be hit to the millisecond.
class tst_RoomSpeechAndEnd : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. The list of played sounds
    // is static and outlives a Table, so without the clearing a check on the last sound could be
    // met by an earlier test.
    void init() { SoundEffect::clearPlayed(); }

    // The countdown follows the room type (90 for "2", 60 for "1"), while the input stays open for
    // either of two reasons: the team tab is in front, or chahua is set.
    void anotherPlayersTurn_data()
    {
        QTest::addColumn<QString>("rtid");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("chahua");
        QTest::addColumn<QString>("countdown");
        QTest::addColumn<bool>("inputOpen");
        QTest::newRow("public tab") << "2" << 0 << false << "90" << false;
        QTest::newRow("room type 1") << "1" << 0 << false << "60" << false;
        QTest::newRow("team tab keeps the input") << "2" << 1 << false << "90" << true;
        QTest::newRow("may cut in") << "2" << 0 << true << "90" << true;
    }
    void anotherPlayersTurn()
    {
        QFETCH(QString, rtid);
        QFETCH(int, tab);
        QFETCH(bool, chahua);
        QFETCH(QString, countdown);
        QFETCH(bool, inputOpen);
        Table t;
        QVERIFY(inGame(t, {{"RtID", rtid}, {"AudioType", "1"}, {"FMSServer", "127.0.0.1"}}));
        // Installed once the game is under way, so the recorded calls begin with the speech and
        // hold nothing from the entry or the night.
        Voice voice;
        voice.install(*t.room);
        t.c().selectTab(tab);
        if (tab == 1)
            QTest::mouseClick(t.c().btntuandui, Qt::LeftButton);
        t.room->state().chahua = chahua;
        // A draft in the input shows whether closing it also wipes the text.
        t.c().txtmessage->setText("草稿");
        t.deliver("FAYANBEGIN", QJsonObject{{"Position", 7}, {"UserID", 20007}});
        QCOMPARE(SoundEffect::played().last(), QStringLiteral("sounds/7.mp3"));
        QCOMPARE(t.c().txtTimer->text(), countdown);
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("现在轮到7号玩家发言！"));
        QCOMPARE(t.c().txtmessage->isEnabled(), inputOpen);
        // The draft is lost just when the public input closes. With tab 0 and inputOpen false the
        // expected value is true, so the text must be gone; on the team tab, or with chahua set,
        // it is false and the draft must survive.
        QCOMPARE(t.c().txtmessage->text().isEmpty(), !inputOpen && tab == 0);
        QVERIFY(!onTop(*t.room, t.c().btnEndFayan));
        QVERIFY(onTop(*t.room, t.c().btnYes) && onTop(*t.room, t.c().btnNo));
        // The order matters: the first pair stops playback and the viewer's own sending, whoever
        // speaks next. The second pair then keeps the viewer silent and plays user 20007. The
        // viewer's own turn opens with the same first pair.
        QCOMPARE(voice.calls, (QStringList{"Play(0,0)", "Publish(0)", "Publish(0)", "Play(1,20007)"}));
        QCOMPARE(t.room->state().RoomInfo->FaYanUser(), 7);
        QCOMPARE(t.room->state().RoomInfo->Status(), 3);
    }

    void ownTurnEndsWithPassingTheMic()
    {
        Table t;
        QVERIFY(inGame(t, {{"AudioType", "1"}, {"FMSServer", "127.0.0.1"}}));
        Voice voice;
        voice.install(*t.room);
        t.room->state().beiyu = true; // fooled: no voice of one's own
        t.deliver("FAYANBEGIN", QJsonObject{{"Position", 3}, {"UserID", viewerId}});
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("现在该您发言，请发言！"));
        // Just the opening pair that silences the previous speaker remains; no Publish(1) follows,
        // although the turn itself is open for typing.
        QCOMPARE(voice.calls, (QStringList{"Play(0,0)", "Publish(0)"}));
        QVERIFY(onTop(*t.room, t.c().btnEndFayan));
        QVERIFY(t.c().txtmessage->isEnabled());
        QTest::mouseClick(t.c().btnEndFayan, Qt::LeftButton);
        // The command travels over a socket, so the check polls. value() with an index of size - 1
        // gives an empty string while nothing has arrived, where last() on an empty list would be
        // undefined.
        QTRY_COMPARE(t.sent().value(t.sent().size() - 1), QStringLiteral("FAYANEND"));
        QVERIFY(!onTop(*t.room, t.c().btnEndFayan));
        // Not fooled: the own turn speaks.
        voice.calls.clear();
        t.room->state().beiyu = false;
        t.deliver("FAYANBEGIN", QJsonObject{{"Position", 3}, {"UserID", viewerId}});
        // The second pair mirrors the one for another player's turn: playback stays off and the
        // viewer's own sending goes on.
        QCOMPARE(voice.calls, (QStringList{"Play(0,0)", "Publish(0)", "Play(0,0)", "Publish(1)"}));
    }

    // Both commands must behave alike except for the status they leave behind: 2 after the night,
    // 7 after the vote.
    void lastWords_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("status");
        QTest::newRow("after the night") << "ACTIONYIYAN" << 2;
        QTest::newRow("after the vote") << "VOTEYIYAN" << 7;
    }
    void lastWords()
    {
        QFETCH(QString, command);
        QFETCH(int, status);
        Table t;
        QVERIFY(inGame(t, {{"AudioType", "1"}, {"FMSServer", "127.0.0.1"}}));
        Voice voice;
        voice.install(*t.room);
        t.deliver(command, QJsonObject{{"Position", 9}, {"UserID", 20009}});
        QCOMPARE(t.room->state().RoomInfo->Status(), status);
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("现在是[9]号玩家的遗言时间！"));
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("50"));
        // Unlike a speech, last words make no opening pair of silencing calls; the single call
        // plays the speaker.
        QCOMPARE(voice.calls, QStringList{"Play(1,20009)"});
        // Own last words: voice even when fooled, the public tab comes to the front and opens.
        voice.calls.clear();
        t.room->state().beiyu = true;
        // The team tab is brought forward first, otherwise the later check for tab 0 would pass
        // without the room having switched anything.
        QTest::mouseClick(t.c().btntuandui, Qt::LeftButton);
        t.deliver(command, QJsonObject{{"Position", 3}, {"UserID", viewerId}});
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("现在是您的遗言时间，请遗言！"));
        QCOMPARE(voice.calls, QStringList{"Publish(1)"});
        QCOMPARE(t.c().selectedTab(), 0);
        QVERIFY(onTop(*t.room, t.c().txtpmessage));
        QVERIFY(t.c().txtmessage->isEnabled());
        QTest::mouseClick(t.c().btnEndFayan, Qt::LeftButton);
        // The button is the one that ends a speech, but during last words it must send YIYANEND
        // instead of FAYANEND.
        QTRY_COMPARE(t.sent().value(t.sent().size() - 1), QStringLiteral("YIYANEND"));
        // Both announcements are checked at the end: the last two sounds are seat 9's and then the
        // viewer's, in the order the turns came.
        QCOMPARE(SoundEffect::played().mid(SoundEffect::played().size() - 2), (QStringList{"sounds/9.mp3", "sounds/3.mp3"}));
    }

    // Walks one proposal through its limits in sequence: too early, declined, sent, repeated too
    // soon, allowed again after the wait, and finally cut short by the end of the game. Each step
    // depends on the clock and timer left by the one before.
    void surrenderTimeRules()
    {
        Table t;
        QVERIFY(inGame(t, {}, 1));
        QVERIFY(onTop(*t.room, t.c().btnTouXiang));
        QVERIFY(onTop(*t.room, t.c().btnZiBao));
        // 2:59 since the start.
        const qint64 sinceStart = t.room->state().starttime.msecsTo(t.clock->now());
        t.clock->advance(179000 - sinceStart);
        QTest::mouseClick(t.c().btnTouXiang, Qt::LeftButton);
        QCOMPARE(t.prompts.alerts, QStringList{"游戏时间不足3分钟，无法投降！"});
        QVERIFY(t.prompts.questions.isEmpty());
        // The limit is inclusive: 179000 ms was refused with an alert, while 180000 ms gets as far
        // as the question.
        t.clock->advance(1000); // exactly 3:00
        // A declined question sends nothing and starts no wait, which is why the next tap may ask
        // again at once.
        t.prompts.answer = false;
        QTest::mouseClick(t.c().btnTouXiang, Qt::LeftButton);
        QCOMPARE(t.prompts.questions, QStringList{"确定要投降吗？"});
        QCOMPARE(t.sentSoFar(), QStringList{});
        t.prompts.answer = true;
        QTest::mouseClick(t.c().btnTouXiang, Qt::LeftButton);
        QCOMPARE(t.sentSoFar(), QStringList{"TOUXIANG"});
        QCOMPARE(t.server->received().last().message.value("data"), QJsonValue(QString::number(viewerId)));
        // A tap during the wait is refused before the question is put, so the number of questions
        // stays at two here and reaches three only after the wait.
        QTest::mouseClick(t.c().btnTouXiang, Qt::LeftButton);
        QCOMPARE(t.prompts.alerts.last(), QStringLiteral("请不要频繁投降，请稍候再试"));
        QCOMPARE(t.sentSoFar(), QStringList{"TOUXIANG"});
        // Ten seconds end the wait, and the timer object itself is gone afterwards, not merely
        // stopped.
        t.clock->advance(10000);
        QVERIFY(!t.room->txtimer);
        QTest::mouseClick(t.c().btnTouXiang, Qt::LeftButton);
        QCOMPARE(t.prompts.questions.size(), 3);
        QCOMPARE(t.sentSoFar(), (QStringList{"TOUXIANG", "TOUXIANG"}));
        // A reset during the wait drops the timer and allows a proposal again.
        t.deliver("GAMEEND", QJsonObject{{"Messages", QJsonArray{"狼人投降"}}});
        QVERIFY(!t.room->txtimer);
        QVERIFY(t.room->state().cantouxiang);
    }

    // Covers the receiving side: a proposal by another player becomes a question, and a yes is
    // answered with the viewer's id as text. The two reports that follow need no answer.
    void surrenderQuestionAndReports()
    {
        Table t;
        QVERIFY(inGame(t, {}, 16));
        t.deliver("TOUXIANG", "[5]号玩家");
        QCOMPARE(t.prompts.questions, QStringList{"[5]号玩家 建议大家投降，请问您是否同意投降？"});
        QTRY_COMPARE(t.sent().value(t.sent().size() - 1), QStringLiteral("ACCEPTTOUXIANG"));
        QCOMPARE(t.server->received().last().message.value("data"), QJsonValue(QString::number(viewerId)));
        // The payload is a comma-separated list of seats, and those players are marked dead in the
        // room's records.
        t.deliver("ALLTOUXIANG", "2,9");
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("<font color=\"#ff0000\">狼人玩家集体投降了！</font>"));
        // Checks both directions over the whole roster: seats 2 and 9 must be dead, and a seat
        // such as 5 must still be alive.
        for (const QJsonObject& record : t.room->state().roomusers)
            QCOMPARE(RoomState::alive(record), RoomState::position(record) != 2 && RoomState::position(record) != 9);
        QVERIFY(onTop(*t.room, t.c().btnTouXiang)); // a living white-eyed wolf may give up now
        t.deliver("HHTOUXIANG", QJsonValue());
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("混血玩家投降了！"));
    }

    // Result texts lose their tags but keep their entities and the text inside a tag, so the
    // script row leaves a bare "x". The log lists the newest line first, hence the expected order
    // is the reverse of the message array. A result that is not an object gives one fixed line.
    void gameEndResetsTheTable_data()
    {
        QTest::addColumn<QJsonValue>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("texts") << QJsonValue(QJsonObject{{"Messages", QJsonArray{"<b>好人</b>胜利 &amp; 结束", "<font color=\"#ff0000\">第二行</font><script>x</script>"}}})
                               << QStringList{"第二行x", "好人胜利 &amp; 结束"};
        QTest::newRow("malformed result") << QJsonValue("oops") << QStringList{"游戏结果无法读取"};
    }
    void gameEndResetsTheTable()
    {
        QFETCH(QJsonValue, result);
        QFETCH(QStringList, lines);
        Table t;
        QVERIFY(inGame(t, {{"Protect", "True"}, {"RoomVersion", "5"}}, 1));
        int panelHidden = 0;
        // Replaces the room's operation with a counter, so the test can tell that the reset closes
        // the player panel exactly once.
        t.room->operations().hidePlayerPanel = [&panelHidden] { ++panelHidden; };
        // Gives the lovers' log something to lose; the reset must empty it while the public log,
        // with the results, stays.
        t.room->loversLog()->add("悄悄话");
        // Returns to a night phase and starts the centre text, so the reset meets a game with its
        // countdowns in progress and the later timer checks have something to prove.
        t.deliver("ACTIONBEGIN", players(1));
        t.room->operations().StartCenterTextTimer(40);
        t.deliver("GAMEEND", result);
        QCOMPARE(SoundEffect::played().last(), QStringLiteral("sounds/end.mp3"));
        // Compares just the newest lines, because older lines of the game remain below them in the
        // public log.
        QCOMPARE(t.room->publicLog()->lines().mid(0, lines.size()), lines);
        const RoomState& s = t.room->state();
        QCOMPARE(s.RoomInfo->Step(), 0);
        QCOMPARE(s.RoomInfo->Status(), 0);
        QVERIFY(s.roomusers.isEmpty());
        QCOMPARE(RoomState::identity(*s.UserInfo), 0);
        QCOMPARE(RoomState::position(*s.UserInfo), 0);
        QCOMPARE(t.c().lbIdentity->text(), QStringLiteral("旁观者"));
        QVERIFY(onTop(*t.room, t.c().btnReady));
        QVERIFY(onTop(*t.room, t.c().btnOutMaster));
        // The casts give the list one element type; buttons, labels and groups would not otherwise
        // deduce to a common initializer list.
        for (QWidget* hidden : {(QWidget*)t.c().btnTouXiang, (QWidget*)t.c().btnZiBao, (QWidget*)t.c().btnTuoGuan,
                                (QWidget*)t.c().groupTimer, (QWidget*)t.c().txtTimer, (QWidget*)t.c().txtTimer1,
                                (QWidget*)t.c().btnStart, (QWidget*)t.c().btnTestVideo})
            QVERIFY2(!onTop(*t.room, hidden), qPrintable(hidden->objectName()));
        for (int n = 1; n <= 12; ++n) {
            QVERIFY(!t.seat(n)->userinfo());
            QVERIFY(t.seat(n)->txtnick->text().isEmpty());
        }
        QVERIFY(!t.room->actiontimer->running());
        QVERIFY(!t.room->centtimer);
        QVERIFY(!t.room->CenterTextTimer->running());
        // Back at an idle table the viewer is under the automatic exit timer, so this one must be
        // running while the game's timers are not.
        QVERIFY(t.room->autoexittimer && t.room->autoexittimer->running());
        QVERIFY(t.room->loversLog()->lines().isEmpty());
        QVERIFY(!t.room->publicLog()->lines().isEmpty());
        QCOMPARE(panelHidden, 1);
        // The next game's first night is day 1 again.
        t.deliver("START", players());
        t.deliver("ACTIONBEGIN", players());
        // Index 1 is the line below the newest, since the start of the night writes another line
        // after the day.
        QCOMPARE(t.room->publicLog()->lines().at(1), QStringLiteral("第 1 天"));
    }

    // The seat may arrive as a number or as text. Seat 15 does not exist: the line is still
    // logged, and the loop then expects all twelve to be alive.
    void autoOut_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<int>("seat");
        QTest::newRow("number") << QJsonValue(7) << 7;
        QTest::newRow("text") << QJsonValue("7") << 7;
        QTest::newRow("nobody there") << QJsonValue(15) << 15;
    }
    void autoOut()
    {
        QFETCH(QJsonValue, data);
        QFETCH(int, seat);
        Table t;
        QVERIFY(inGame(t));
        t.deliver("AUTOOUT", data);
        QCOMPARE(t.room->publicLog()->lines().first(),
                 QStringLiteral("[%1]号玩家由于超过2天没有活动，被判自动出局!").arg(seat));
        for (const QJsonObject& record : t.room->state().roomusers)
            QCOMPARE(RoomState::alive(record), RoomState::position(record) != seat);
    }

    void droppedBySecondEntry()
    {
        Table t;
        QVERIFY(inGame(t));
        // Both spies must exist before the command is delivered, since a signal emitted earlier
        // would not be counted.
        QSignalSpy login(t.room.get(), &roomphone::loginRequested);
        QSignalSpy linkEnded(t.server.get(), &FakeRoomServer::clientDisconnected);
        t.deliver("DROP", QJsonValue());
        QCOMPARE(t.prompts.alerts, QStringList{"由于您的账号刚进入了房间，您被请出了房间！"});
        QCOMPARE(login.size(), 1);
        QVERIFY(!t.room->isVisible());
        // The room closes its link: all it wrote has come once the server sees the end.
        QTRY_COMPARE(linkEnded.size(), 1);
        // Checked after the disconnect, when nothing more can arrive: the room left without
        // sending a command of its own.
        QCOMPARE(t.sent(), QStringList{});
    }

    void refreshAfterALostConnection()
    {
        Table t;
        QVERIFY(inGame(t));
        // The server ends the link, and the room learns of it through its event loop, so the next
        // check waits for the line about the lost connection.
        t.server->closeClient();
        QTRY_COMPARE(t.room->publicLog()->lines().first(), lostLine);
        t.prompts.answer = false;
        QTest::mouseClick(t.c().btnReresh, Qt::LeftButton);
        // A reconnection would have its link on the way at once.
        QVERIFY(!t.room->oSocket()->connecting() && !t.room->oSocket()->connected());
        t.prompts.answer = true;
        QTest::mouseClick(t.c().btnReresh, Qt::LeftButton);
        QCOMPARE(t.prompts.questions, (QStringList{"确定要刷新房间信息吗？", "确定要刷新房间信息吗？"}));
        // Both totals include the first entry. One refresh therefore makes two connections and two
        // INROOM commands, which shows that the room enters again and does not merely reopen the
        // socket.
        QTRY_COMPARE(t.server->connections(), 2);
        QTRY_COMPARE(t.server->commands().count("INROOM"), 2);
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_RoomSpeechAndEnd)
#include "tst_RoomSpeechAndEnd.moc"
