// Courtship and flirting: the two requests, the courted player's answer, and every outcome in
// the first person for the player concerned and in the third person for the others.
#include "SeatActionsKit.h"
#include "room/RoomCourtship.h"
#include "room/RoomTableCommands.h"

using namespace SeatActionsKit;

namespace {

// Both ids come in as QJsonValue, so a test can give either of them as number or as text.
// pair("20005", 10001) becomes {"S":"20005","T":10001}, and that difference survives into the text
// the tests compare.
QJsonObject pair(const QJsonValue& s, const QJsonValue& t) { return QJsonObject{{"S", s}, {"T", t}}; }

// The raw JSON text of a request's data, so that a number and a text stay apart.
QString rawData(const QJsonObject& message) { return message.value("data").toString(); }

} // namespace

// Each test seats the viewer among twelve players with sitDown, in STATE_FAYAN, then either
// delivers a server command to the table or calls the courtship object directly. The results are
// read back from the public log, the team log, the recorded prompts and the commands sent. In
// every pair S is the one who courts or flirts and T the one addressed; which of them is the
// viewer decides the wording and the channel. Both logs keep their newest line first, so a new
// line is looked for at the front.
class tst_RoomCourtship : public QObject {
    Q_OBJECT

private slots:
    void courtedPlayerAnswers_data()
    {
        // With answers false the box closes without a choice, and the yes column no longer
        // matters. The empty sent column then means that no command may go out.
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("sent");
        QTest::newRow("accepts") << true << true << "QIUAIJIESHOU";
        QTest::newRow("refuses") << true << false << "QIUAIJUJUE";
        QTest::newRow("lets the box close") << false << false << "";
    }
    void courtedPlayerAnswers()
    {
        QFETCH(bool, answers);
        QFETCH(bool, yes);
        QFETCH(QString, sent);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 1, RoomCodes::STATE_FAYAN));
        // The scripted answer has to be in place before QIUAI is delivered, because delivering it
        // brings up the question.
        t.prompts.answerQuestions = answers;
        t.prompts.answer = yes;
        // The suitor's id as text, the viewer's as a number: the answer keeps both as they came.
        t.deliver("QIUAI", pair("20005", viewerId));
        // The courted viewer gets the public announcement as well as the box, so the line is
        // expected whatever the answer will be.
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("[玩家5]正在向[月下独行]求爱，大家一起大声的说：NO NO NO NO NO ！"));
        QCOMPARE(t.prompts.questions, QStringList{"[玩家5]向你求爱！请问是您接受他（她）的求爱吗？"});
        QCOMPARE(t.prompts.titles, QStringList{"接受求爱"});
        if (sent.isEmpty()) {
            // That nothing is sent can only be judged once pending timers have run out; an
            // immediate look could miss a late command. The early return skips the checks below,
            // which need a command name to wait for.
            QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
            return;
        }
        // The data field is itself a string of JSON, so the comparison is made on its text. The
        // quotes around 20005 and the bare 10001 show that neither id was converted on its way
        // through the answer.
        QCOMPARE(rawData(waitSent(t, sent).first()), QStringLiteral("{\"S\":\"20005\",\"T\":10001}"));
        // One choice gives one command: a second copy fails here, and the opposite answer fails on
        // the next check.
        QCOMPARE(t.sent().count(sent), 1);
        QVERIFY(!t.sent().contains(yes ? "QIUAIJUJUE" : "QIUAIJIESHOU"));
    }

    // Rows in which no box may open. In three of them the viewer is not T; in the third the viewer
    // is T, but the suitor 999 has no place in the room, so there is neither a line nor a
    // question. The viewer's id as text, "10001", must still be found and shown as a name.
    void othersOnlySeeTheCourtship_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("line"); // "" when nothing is written
        QTest::newRow("between two others") << pair(20005, 20007) << "[玩家5]正在向[玩家7]求爱，大家一起大声的说：NO NO NO NO NO ！";
        QTest::newRow("by the viewer") << pair("10001", 20007) << "[月下独行]正在向[玩家7]求爱，大家一起大声的说：NO NO NO NO NO ！";
        QTest::newRow("suitor left the room") << pair(999, viewerId) << "";
        QTest::newRow("no pair") << QJsonObject() << "";
    }
    void othersOnlySeeTheCourtship()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, line);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 1, RoomCodes::STATE_FAYAN));
        const QStringList before = t.room->publicLog()->lines();
        t.deliver("QIUAI", data);
        // The whole log is compared, not just its front. An empty line column therefore means an
        // unchanged log, and an added blank line would fail.
        QCOMPARE(t.room->publicLog()->lines(), line.isEmpty() ? before : QStringList{line} + before);
        QVERIFY(t.prompts.questions.isEmpty());
    }

    void requests_data()
    {
        QTest::addColumn<bool>("courting");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("line");
        QTest::newRow("courtship") << true << "QIUAI" << "向[玩家5]发出了求爱信息！";
        // The blanks at both ends of the flirt line belong to the expected text, since the
        // comparison is exact.
        QTest::newRow("flirt") << false << "TIAOXI" << " 调戏了玩家5 ";
    }
    void requests()
    {
        QFETCH(bool, courting);
        QFETCH(QString, command);
        QFETCH(QString, line);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 1, RoomCodes::STATE_FAYAN));
        RoomCourtship& c = t.room->tableCommands().courtship();
        // The list counts from 0, so index 4 is the fifth player, id 20005.
        const QJsonObject target = t.room->state().roomusers.at(4);
        courting ? c.QiuAi(target) : c.TiaoXi(target);
        // Here the viewer's own id goes out as text and the target's as a number, the reverse of
        // the answer tested above.
        QCOMPARE(rawData(waitSent(t, command).first()), QStringLiteral("{\"S\":\"10001\",\"T\":20005}"));
        // The requester's own line goes to both channels, word for word the same.
        QCOMPARE(t.room->publicLog()->lines().first(), line);
        QCOMPARE(t.room->teamLog()->lines().first(), line);
    }

    // The team column is true exactly where the viewer is S and a line is written; that line then
    // appears in both logs. Lines in the third person stay in the public log.
    void outcomes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("line"); // "" when nothing is written
        QTest::addColumn<bool>("team");
        QTest::newRow("accepted, to the suitor") << "QIUAIJIESHOU" << pair(viewerId, 20007)
                                                 << "[玩家7]接受了你的求爱请求，丫魅力挺大啊！！！ " << true;
        // The viewer is T here, the one who accepted, and still reads the line in the third
        // person: only S is addressed directly.
        QTest::newRow("accepted, to the others") << "QIUAIJIESHOU" << pair(20005, "10001")
                                                 << "[月下独行]接受了[玩家5]的求爱，大家一起羡慕妒忌恨[玩家5]吧！ " << false;
        QTest::newRow("refused, to the suitor") << "QIUAIJUJUE" << pair("10001", 20007)
                                                << "[玩家7]拒绝了你的求爱请求，你还得再打扮打扮啊，失败是成功他妈！！！ " << true;
        QTest::newRow("refused, to the others") << "QIUAIJUJUE" << pair(20005, 20007)
                                                << "[玩家7]拒绝了[玩家5]的求爱，大家一起帮[玩家5]打扮打扮吧！ " << false;
        QTest::newRow("courtship refused by the server") << "QIUAILOSE" << pair(viewerId, 20007)
                                                         << "向[玩家7]求爱失败，可能今天已经向别人求爱过，或者你不是求爱者！ " << true;
        // A refusal by the server concerns the requester alone, so for another player's request
        // both logs stay as they were. This differs from QIUAIJUJUE, which everyone reads.
        QTest::newRow("another's courtship refused") << "QIUAILOSE" << pair(20005, 20007) << "" << false;
        QTest::newRow("flirt by the viewer") << "TIAOXI" << pair(viewerId, 20007) << "成功调戏了[玩家7] " << true;
        QTest::newRow("flirt by another") << "TIAOXI" << pair(20005, viewerId) << "[玩家5]成功调戏了[月下独行] " << false;
        QTest::newRow("flirt refused by the server") << "TIAOXILOSE" << pair(viewerId, 20007)
                                                     << "调戏[玩家7]失败，可能今天已经调戏过别人，或者你不是流氓！ " << true;
        QTest::newRow("another's flirt refused") << "TIAOXILOSE" << pair(20005, 20007) << "" << false;
        // The viewer is S, yet 999 has no name to put in the line, so neither log changes.
        QTest::newRow("accepted by a player who left") << "QIUAIJIESHOU" << pair(viewerId, 999) << "" << false;
    }
    void outcomes()
    {
        QFETCH(QString, command);
        QFETCH(QJsonObject, data);
        QFETCH(QString, line);
        QFETCH(bool, team);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 1, RoomCodes::STATE_FAYAN));
        // Both logs are copied before the delivery, so lines left by sitting down do not count as
        // results.
        const QStringList publicBefore = t.room->publicLog()->lines();
        const QStringList teamBefore = t.room->teamLog()->lines();
        t.deliver(command, data);
        QCOMPARE(t.room->publicLog()->lines(), line.isEmpty() ? publicBefore : QStringList{line} + publicBefore);
        QCOMPARE(t.room->teamLog()->lines(), team ? QStringList{line} + teamBefore : teamBefore);
        // A line in a channel whose tab is not on show raises that channel's hint.
        if (team)
            QCOMPARE(t.c().lbtishi->text(), QStringLiteral("团队频道有新的消息"));
    }

    // A player's name may contain markup characters. The same name is expected in two forms: with
    // entities in the log, and untouched in the box.
    void namesAreEscaped()
    {
        Table t;
        QJsonArray users = twelve(5);
        // The name is replaced before sitDown, so the player enters the table with it. Index 4 is
        // player 20005, the suitor below.
        users.replace(4, named(users.at(4).toObject(), "<a href=x>坏</a>"));
        QVERIFY(sitDown(t, users, 1, RoomCodes::STATE_FAYAN));
        t.deliver("QIUAI", pair(20005, viewerId));
        QCOMPARE(t.room->publicLog()->lines().first(),
                 QStringLiteral("[&lt;a href=x&gt;坏&lt;/a&gt;]正在向[月下独行]求爱，大家一起大声的说：NO NO NO NO NO ！"));
        // The box shows plain text: the name as the player wrote it.
        QCOMPARE(t.prompts.questions.first(), QStringLiteral("[<a href=x>坏</a>]向你求爱！请问是您接受他（她）的求爱吗？"));
    }
};

QTEST_MAIN(tst_RoomCourtship)
#include "tst_RoomCourtship.moc"
