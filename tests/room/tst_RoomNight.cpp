// Nights and dawns on the injected clock: the day line, the nightfall sound and countdown, the
// first night's overlay, later nights, the dawn's notes, the dying hunter's and sheriff's
// prompts, the new-moon cards with their pictures, and muted sounds.
#include <QLabel>
#include <QLineEdit>

#include "DemoMoonCards.h"
#include "FakeWebService.h"
#include "RoomScreenFixture.h"
#include "TestCa.h"
#include "platform/SoundEffect.h"
#include "platform/Timer.h"
#include "platform/UrlLoader.h"
#include "room/RoomGamePhases.h"
#include "room/RoomMoonCard.h"

using namespace RoomScreenFixture;

namespace {

// The logs keep their markup, so tests compare the nightfall line whole, colour tag included. It
// is shared by the first night, a later night and the muted one.
const QString nightfall = QStringLiteral("<font color=\"#ff0000\">天黑了，请大家都出来活动吧！</font>");

// Twelve players of a running game; the viewer on seat 3 with `identity`.
QJsonArray twelve(int identity = 5, bool viewerAlive = true, bool sheriff = false)
{
    // Seats 1, 2 and 4 get identity 1 and seats 5 to 12 get identity 5, with IDs 20001 to 20012.
    // Seat 3 belongs to the viewer, whose identity and life come from the arguments.
    QJsonArray users;
    for (int n = 1; n <= 12; ++n) {
        const bool own = n == 3;
        QJsonObject record = named(seat(own ? viewerId : 20000 + n, n, own ? identity : (n <= 4 ? 1 : 5),
                                        own ? viewerAlive : true),
                                   own ? QStringLiteral("月下独行") : QStringLiteral("玩家%1").arg(n));
        // The sheriff's mark goes on the viewer's record alone; the other eleven records lack the
        // key.
        if (own)
            record.insert("JingZhang", sheriff);
        users.append(record);
    }
    return users;
}

// A dawn note: the user it is addressed to and its text, which may carry markup.
QJsonObject note(int userId, const QString& message) { return QJsonObject{{"UserID", userId}, {"Message", message}}; }

// The ACTIONEND data. The defaults describe a quiet dawn: no notes, no card drawn and the chief
// alive.
QJsonObject dawn(const QJsonArray& users, const QJsonArray& notes = {}, const QString& moon = "", bool chiefDead = false)
{
    return QJsonObject{{"CunZhangDead", chiefDead}, {"Moon", moon}, {"RoomUsers", users}, {"Notes", notes}};
}

// The same table entered between games, then START dealt it.
bool seatedAtStart(Table& t, const QString& version, int identity = 5)
{
    // The snapshot holds the viewer alone. The room version goes in here because it decides the
    // night's length and overlay.
    if (!t.enter(snapshot(QJsonArray{named(seat(viewerId, 3), "月下独行")}), {{"RoomVersion", version}}))
        return false;
    // START replaces the lone viewer with the full table of twelve, giving the viewer the identity
    // under test.
    t.deliver("START", twelve(identity));
    return true;
}

} // namespace

// Most tests seat the viewer with seatedAtStart, deliver ACTIONBEGIN for a night and ACTIONEND for
// a dawn, then read the result from the logs, the room state and the widgets. Countdowns follow
// the injected clock, so a test moves through a night with advance() and checks exact seconds
// without waiting. Logs list the newest line first, so first() is the last line written and a
// block of lines reads backwards in time. Some operations are replaced by small lambdas that count
// or record calls. Sounds, web host, extra CA file and login user live outside the table and carry
// over from one step to the next.
class tst_RoomNight : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The list of played sounds is
    // shared by them, and the checks compare it whole, so a sound left from an earlier test would
    // break them.
    void init() { SoundEffect::clearPlayed(); }

    void firstNightOfVersionFour()
    {
        Table t;
        QVERIFY(seatedAtStart(t, "4"));
        int updates = 0;
        // The counter takes the place of the real seat update, so the test sees how often
        // nightfall asks for one.
        t.room->operations().UpdateRoomUserAction = [&updates] { ++updates; };
        // A half-typed message in an enabled field gives nightfall something to clear and to
        // disable; an empty, disabled field would pass without either happening.
        t.c().txtmessage->setEnabled(true);
        t.c().txtmessage->setText("还没说完");
        t.deliver("ACTIONBEGIN", twelve());
        const QStringList lines = t.room->publicLog()->lines();
        // The newest line comes first, so the day line was written before the nightfall line.
        QCOMPARE(lines.mid(0, 2), (QStringList{nightfall, "第 1 天"}));
        QCOMPARE(t.room->teamLog()->lines().first(), QStringLiteral("<font color=\"#ffff00\">第 1 天</font>"));
        QCOMPARE(SoundEffect::played(), QStringList{"sounds/tianhei.mp3"});
        QCOMPARE(t.room->state().RoomInfo->Status(), 1);
        // The clock has not moved since ACTIONBEGIN, so the start time must match it exactly.
        // Later time checks measure from this value.
        QCOMPARE(t.room->state().actiontime, t.clock->now());
        QVERIFY(t.c().txtmessage->text().isEmpty());
        QVERIFY(!t.c().txtmessage->isEnabled());
        QCOMPARE(updates, 1);
        // The whole first night in version 4 lasts 20 + 30 + 10 = 60 seconds, the sum of the three
        // overlay parts.
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("60"));
        // The overlay: cupid 20, werewolves 30, witch 10, counting down to 0 each.
        const struct {
            // Milliseconds since the previous step, not since nightfall. The steps therefore fall
            // at 0, 1, 19, 20, 49, 50 and 59 seconds: each part is seen at its full length and at
            // 1, and the next takes over without showing a 0.
            qint64 after;
            const char* title;
            const char* seconds;
        } overlay[] = {{0, "爱神活动时间", "20"},   {1000, "爱神活动时间", "19"}, {18000, "爱神活动时间", "1"},
                       {1000, "狼人活动时间", "30"}, {29000, "狼人活动时间", "1"}, {1000, "女巫活动时间", "10"},
                       {9000, "女巫活动时间", "1"}};
        for (const auto& step : overlay) {
            t.clock->advance(step.after);
            QVERIFY2(shown(t.c().groupTimer), step.title);
            QCOMPARE(t.c().labeltitle->text(), QString::fromUtf8(step.title));
            QCOMPARE(t.c().labeltimer->text(), QString::fromUtf8(step.seconds));
        }
        // After 59 seconds the main countdown reads 60 - 59 = 1, in step with the witch's last
        // second, and one more second hides both.
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("1"));
        t.clock->advance(1000);
        QVERIFY(!shown(t.c().groupTimer));
        QVERIFY(!shown(t.c().txtTimer));
    }

    void firstNightOfOtherVersions()
    {
        Table t;
        QVERIFY(seatedAtStart(t, "7"));
        // A night can begin without seat data: null still starts the countdown and the overlay.
        t.deliver("ACTIONBEGIN", QJsonValue());
        // Version 7 has no cupid part, so the night is 30 + 10 = 40 seconds long and the overlay
        // opens with the werewolves.
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("40"));
        QCOMPARE(t.c().labeltitle->text(), QStringLiteral("狼人活动时间"));
        QCOMPARE(t.c().labeltimer->text(), QStringLiteral("30"));
        t.clock->advance(30000);
        QCOMPARE(t.c().labeltitle->text(), QStringLiteral("女巫活动时间"));
        // This is second 40, where the witch's 10 seconds end and the overlay goes.
        t.clock->advance(10000);
        QVERIFY(!shown(t.c().groupTimer));
    }

    void laterNightAndEmptyData()
    {
        Table t;
        QVERIFY(seatedAtStart(t, "4"));
        t.deliver("ACTIONBEGIN", twelve());
        t.deliver("ACTIONEND", dawn(twelve()));
        // Lets the first night's 60 seconds run out, so no old countdown or overlay is left to be
        // mistaken for the second night's.
        t.clock->advance(60000);
        // The counter is installed after the first night and dawn, so it counts the second
        // nightfall alone.
        int updates = 0;
        t.room->operations().UpdateRoomUserAction = [&updates] { ++updates; };
        // A copy by value; holding the pointer would compare the record with itself.
        const QJsonObject before = *t.room->state().UserInfo;
        t.deliver("ACTIONBEGIN", QString());
        // From the second night on, a reminder about the werewolves' last 10 seconds is written
        // after the nightfall line, so it stands on top.
        QCOMPARE(t.room->publicLog()->lines().mid(0, 3),
                 (QStringList{"友情提示：活动开始，最后10秒狼人不能杀人！", nightfall, "第 2 天"}));
        // A later night lasts 30 seconds and has no overlay, although this is version 4.
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("30"));
        QVERIFY(!shown(t.c().groupTimer));
        QCOMPARE(updates, 0); // no seat data: the seats stay as they are
        QCOMPARE(*t.room->state().UserInfo, before);
    }

    void dawnNotesByUser()
    {
        Table t;
        QVERIFY(seatedAtStart(t, "4"));
        t.deliver("ACTIONBEGIN", twelve());
        // Four notes: the viewer's, one for the whole table, one for another player and one with
        // no addressee. The first two carry markup, to show which tags survive.
        const QJsonArray notes{note(viewerId, "你查验的<font color=\"#00ff00\">[7]号玩家</font>是好人"),
                               note(0, "昨晚<b>[9]号玩家</b>死了<img src=\"x\">"), note(20005, "只给五号看"),
                               QJsonObject{{"Message", "没写给谁"}}};
        t.deliver("ACTIONEND", dawn(twelve(), notes));
        // The dawn line is written first and the notes follow in the order given, so the table's
        // note is on top. Tags for font and b pass through, while img is escaped, quotes included,
        // and shows as plain text.
        QCOMPARE(t.room->publicLog()->lines().mid(0, 3),
                 (QStringList{"<font color=\"#ff0000\">昨晚<b>[9]号玩家</b>死了&lt;img src=&quot;x&quot;&gt;</font>",
                              "<font color=\"#ff0000\">你查验的<font color=\"#00ff00\">[7]号玩家</font>是好人</font>",
                              "天亮了，活动时间结束！"}));
        // The table's note came later but is not on top here, so it did not reach the team log.
        // The viewer's own note is there in yellow instead of red.
        QCOMPARE(t.room->teamLog()->lines().first(),
                 QStringLiteral("<font color=\"#ffff00\">你查验的<font color=\"#00ff00\">[7]号玩家</font>是好人</font>"));
        QVERIFY(!t.c().txtpmessage->plainText().contains("只给五号看"));
        QVERIFY(!t.c().txtpmessage->plainText().contains("没写给谁"));
        // Dawn marks the viewer's action as used although none was made, so nothing more can be
        // done before the next night.
        QVERIFY(t.room->state().hadaction);
        QCOMPARE(t.room->state().RoomInfo->Status(), 1); // no card: the status stays
        QVERIFY(!shown(t.c().imgMoon));
    }

    // Who a dawn note is for: its `UserID` is the viewer's (public and team log) or 0 (public
    // log only); another player's ID, or none at all, shows nothing.
    void dawnNoteAddressee_data()
    {
        // The column holds a raw JSON value because the type matters here: number, text, null and
        // missing must each be told apart, and null or missing must not be read as 0.
        QTest::addColumn<QJsonValue>("userId");
        QTest::addColumn<bool>("inPublic");
        QTest::addColumn<bool>("inTeam");
        QTest::newRow("the viewer's") << QJsonValue(viewerId) << true << true;
        QTest::newRow("the viewer's, as text") << QJsonValue(QString::number(viewerId)) << true << true;
        QTest::newRow("0") << QJsonValue(0) << true << false;
        QTest::newRow("0, as text") << QJsonValue("0") << true << false;
        QTest::newRow("another's") << QJsonValue(20005) << false << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << false;
    }
    void dawnNoteAddressee()
    {
        QFETCH(QJsonValue, userId);
        QFETCH(bool, inPublic);
        QFETCH(bool, inTeam);
        Table t;
        QVERIFY(seatedAtStart(t, "4"));
        t.deliver("ACTIONBEGIN", twelve());
        QJsonObject addressed{{"Message", "一张字条"}};
        // The missing case leaves the key out of the object altogether, unlike the null row, where
        // the key is present.
        if (!userId.isUndefined())
            addressed.insert("UserID", userId);
        t.deliver("ACTIONEND", dawn(twelve(), {addressed}));
        // Comparing the match with a flag lets one line check both presence and absence. When the
        // note is not shown, first() is some other line and the match is false.
        QCOMPARE(t.room->publicLog()->lines().first() == QStringLiteral("<font color=\"#ff0000\">一张字条</font>"), inPublic);
        QCOMPARE(t.room->teamLog()->lines().first() == QStringLiteral("<font color=\"#ffff00\">一张字条</font>"), inTeam);
        QCOMPARE(t.c().txtpmessage->plainText().contains("一张字条"), inPublic);
    }

    void dyingPrompts_data()
    {
        // The expected windows are listed in the order they open. Row by row, the prompt depends
        // on the role, the sheriff's mark, poison and a dead chief.
        QTest::addColumn<int>("identity");
        QTest::addColumn<bool>("sheriff");
        QTest::addColumn<bool>("poisoned");
        QTest::addColumn<bool>("chiefDead");
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("hunter") << 8 << false << false << false << QStringList{"Bi"};
        QTest::newRow("poisoned hunter") << 8 << false << true << false << QStringList{};
        QTest::newRow("hunter, chief dead") << 8 << false << false << true << QStringList{};
        // Both roles apply, so both windows open, the hunter's shot before the sheriff's heir.
        QTest::newRow("sheriff hunter") << 8 << true << false << false << QStringList{"Bi", "Cheng"};
        QTest::newRow("sheriff villager") << 5 << true << false << false << QStringList{"Cheng"};
        QTest::newRow("villager") << 5 << false << false << false << QStringList{};
    }
    void dyingPrompts()
    {
        QFETCH(int, identity);
        QFETCH(bool, sheriff);
        QFETCH(bool, poisoned);
        QFETCH(bool, chiefDead);
        QFETCH(QStringList, windows);
        Table t;
        QVERIFY(seatedAtStart(t, "3", identity));
        QStringList opened;
        t.room->operations().ShowAllBi = [&] { opened << "Bi"; t.room->operations().StartCenterTextTimer(40); };
        t.room->operations().ShowAllCheng = [&] { opened << "Cheng"; t.room->operations().StartCenterTextTimer(40); };
        // The viewer is alive at nightfall and dead in the dawn's data, so the death belongs to
        // this night.
        t.deliver("ACTIONBEGIN", twelve(identity, true, sheriff));
        // A poisoning is reported in both cases, of seat 3 or of seat 4. The hunter loses the shot
        // when the note names the viewer's own seat, not merely because someone was poisoned.
        const QJsonArray notes = poisoned ? QJsonArray{note(0, "3号玩家被毒害了！")} : QJsonArray{note(0, "4号玩家被毒害了！")};
        t.deliver("ACTIONEND", dawn(twelve(identity, false, sheriff), notes, "", chiefDead));
        QCOMPARE(opened, windows);
        const QStringList lines = t.room->publicLog()->lines();
        // The instruction in the log and the window go together: neither may appear without the
        // other.
        QCOMPARE(lines.contains("请在四十秒内点击“枪毙”按钮，选择要带走的玩家"), windows.contains("Bi"));
        QCOMPARE(lines.contains("请在四十秒内点击“继承”按钮，选择警长继承人"), windows.contains("Cheng"));
        // Without a window nothing started the large countdown, so there is nothing further to
        // check.
        if (windows.isEmpty())
            return;
        // One large countdown of 40 whatever the number of windows.
        QVERIFY(shown(t.c().txtTimer1));
        QCOMPARE(t.c().txtTimer1->text(), QStringLiteral("40"));
        // The sheriff hunter starts the countdown twice, yet it must still read 1 after 39 seconds
        // and vanish at 40.
        t.clock->advance(39000);
        QCOMPARE(t.c().txtTimer1->text(), QStringLiteral("1"));
        t.clock->advance(1000);
        QVERIFY(!shown(t.c().txtTimer1));
    }

    void cardsAndTheirPictures()
    {
        // The picture is fetched over real HTTPS from a local server. Its certificate comes from
        // the test's own CA, which the loader does not know until it is given the CA file.
        TestCa ca;
        QVERIFY(ca.ok());
        FakeWebService web;
        DemoMoonCards::install(web);
        QVERIFY(web.start(ca.certFile(), ca.keyFile(), 0));
        Table t;
        // Host and CA file must be set before the dawn that draws a card, since that is when the
        // picture's address is built and loaded.
        GlobalObject::setWebHost(web.host());
        UrlLoader::setExtraCaFile(ca.caFile());
        QVERIFY(seatedAtStart(t, "5"));
        QVERIFY(shown(t.c().btnMoon));
        t.deliver("ACTIONBEGIN", twelve());
        t.clock->advance(60000);
        t.deliver("ACTIONEND", dawn(twelve(), {}, "ziwo"));
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("新月卡公布中，请仔细查看新月卡！"));
        // With a card the status becomes 8, while a dawn without one leaves it at 1.
        QCOMPARE(t.room->state().RoomInfo->Status(), 8);
        QLabel* picture = t.c().imgMoon;
        QCOMPARE(picture->property("source").toString(),
                 QStringLiteral("https://") + web.host() + QStringLiteral("/game/images/newmoon/ziwo.png"));
        // The picture arrives through the network and the event loop, not the injected clock, so
        // the check has to poll.
        QTRY_VERIFY(!picture->pixmap().isNull());
        // childAt gives the topmost visible child at a point, so this shows that no other widget
        // covers the picture's centre.
        QCOMPARE(t.room->childAt(picture->geometry().center()), picture);
        t.room->grab().save(QDir::temp().filePath("quorvel-room-moon.png"));
        // A card in force keeps pronouns out of the public channel.
        t.room->state().chahua = true;
        // Opens seat 7's speaking turn, in which the viewer then tries to send a line containing a
        // pronoun.
        t.deliver("FAYANBEGIN", QJsonObject{{"Position", 7}, {"UserID", 20007}});
        t.c().txtmessage->setText("我是好人");
        QTest::mouseClick(t.c().btnSend, Qt::LeftButton);
        // The message is stopped at the table: a notice is logged, the field is emptied and
        // nothing goes to the server.
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("违反新月事件规则，强制中断发言！"));
        QVERIFY(t.c().txtmessage->text().isEmpty());
        QVERIFY(!t.sentSoFar().contains("PUBLICMESSAGE"));
        // The picture stays for 15 seconds from the dawn. It is still there at 14 and gone at 15,
        // when the end line is written.
        t.clock->advance(14000);
        QVERIFY(shown(picture));
        t.clock->advance(1000);
        QVERIFY(!shown(picture));
        QCOMPARE(t.room->publicLog()->lines().first(),
                 QStringLiteral("新月卡公布结束，你可以点“新月事件”按钮查看当前的新月事件卡！！"));
        // The button shows it again, a second tap hides it.
        QTest::mouseClick(t.c().btnMoon, Qt::LeftButton);
        QVERIFY(shown(picture));
        QTest::mouseClick(t.c().btnMoon, Qt::LeftButton);
        QVERIFY(!shown(picture));
        // The next dawn draws another card: its own picture and end line.
        t.deliver("ACTIONBEGIN", twelve());
        t.deliver("ACTIONEND", dawn(twelve(), {}, "paoliu"));
        QVERIFY(picture->property("source").toString().endsWith("/game/images/newmoon/paoliu.png"));
        QVERIFY(shown(picture));
        // The second card gets its own full 15 seconds, as the first card's timer had already
        // ended.
        t.clock->advance(15000);
        QVERIFY(!shown(picture));
        // One end line for each of the two cards; showing and hiding the picture with the button
        // added none.
        QCOMPARE(t.room->publicLog()->lines().count(
                     QStringLiteral("新月卡公布结束，你可以点“新月事件”按钮查看当前的新月事件卡！！")),
                 2);
        // Under "paoliu" a male viewer sits the night out, a female one acts.
        GlobalObject::LoginUser()->setSex(false);
        t.deliver("ACTIONBEGIN", twelve());
        // A clear hadaction means the night's action is still open, so this viewer may act.
        QVERIFY(!t.room->state().hadaction);
        GlobalObject::LoginUser()->setSex(true);
        t.deliver("ACTIONBEGIN", twelve());
        // The flag is set at nightfall, so the action counts as used before any button is pressed.
        // That is how the card makes a player sit out.
        QVERIFY(t.room->state().hadaction);
        // The loader's CA file outlives the table, so it is cleared for the tests that follow.
        UrlLoader::setExtraCaFile(QString());
    }

    void moonTimerIsNotRestartedWhileItRuns()
    {
        Table t;
        QVERIFY(seatedAtStart(t, "5"));
        // This dawn starts the 15-second timer at time 0; the second card arrives at 10 seconds,
        // while it is still running.
        t.deliver("ACTIONEND", dawn(twelve(), {}, "yuren"));
        t.clock->advance(10000);
        QTest::mouseClick(t.c().btnMoon, Qt::LeftButton); // hides the picture at once
        QVERIFY(!shown(t.c().imgMoon));
        t.deliver("ACTIONEND", dawn(twelve(), {}, "fenshou"));
        t.clock->advance(5000); // 15 s after the first start: one end line, and only one
        const QString end = QStringLiteral("新月卡公布结束，你可以点“新月事件”按钮查看当前的新月事件卡！！");
        QCOMPARE(t.room->publicLog()->lines().count(end), 1);
        // A restarted timer would have ended at 10 + 15 = 25 seconds. The clock now stands at 30
        // and there is still one end line.
        t.clock->advance(15000);
        QCOMPARE(t.room->publicLog()->lines().count(end), 1);
        // The default of -1 makes a missing key fail: after the second card the field must be
        // present and hold 0.
        QCOMPARE(t.room->state().RoomInfo->value("QLUser1").toInt(-1), 0);
    }

    void cardCodeIsEncodedInItsAddress()
    {
        GlobalObject::setWebHost("example.test");
        // The slash, space and question mark become %2F, %20 and %3F, while the dots stay.
        // Unencoded, the slash would add a path level and the question mark would start a query,
        // so the address would no longer name one file in the folder.
        QCOMPARE(RoomMoonCard::pictureUrl("../a b?c"), QStringLiteral("https://example.test/game/images/newmoon/..%2Fa%20b%3Fc.png"));
    }

    void mutedGameSounds()
    {
        Table t;
        QVERIFY(seatedAtStart(t, "4"));
        // The setting is on before nightfall, since the sound would be played as ACTIONBEGIN is
        // handled. Muting affects the sound alone: the log line still appears.
        GlobalObject::GlobalSO()->setValue("XiTongJingYin", true);
        t.deliver("ACTIONBEGIN", twelve());
        QVERIFY(SoundEffect::played().isEmpty());
        QCOMPARE(t.room->publicLog()->lines().first(), nightfall);
    }
};

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_RoomNight)
#include "tst_RoomNight.moc"
