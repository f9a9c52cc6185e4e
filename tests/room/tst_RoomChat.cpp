// Chat at the table: the three channels, own and received lines, the new-message hints, the
// tabs with their input rule, escaping of what players typed, and the logs loading nothing.
#include <QLineEdit>

#include "RoomScreenFixture.h"
#include "room/RoomChatHandlers.h"
#include "room/RoomPanelHandlers.h"

using namespace RoomScreenFixture;

// Each test builds its own Table, enters a room from a snapshot, then either delivers chat frames
// as the server would or types into the message box. Results are read in three places: the channel
// logs, whose lines are stored newest first so that first() is the latest, the plain text the
// views display, and the commands that reached the fake server. Functions ending in _data fill the
// rows for the test of the same name, which Qt Test runs once per row. No table is shared, so a
// test may leave its room in any state.
class tst_RoomChat : public QObject {
    Q_OBJECT

private slots:
    void receivedPublicLines_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("game, seat 7") << 2 << 20007 << "hi" << "<font color=\"#3399ff\" >7号说:hi</font>";
        QTest::newRow("game, tags stripped") << 2 << 20007 << "<b>hi</b>" << "<font color=\"#3399ff\" >7号说:hi</font>";
        // An empty expected line means the log must stay exactly as it was, because the sender has
        // already seen the line when typing it.
        QTest::newRow("game, own echo dropped") << 2 << viewerId << "hi" << QString();
        QTest::newRow("waiting room") << 0 << 20007 << "hi" << "[七号]:hi";
        QTest::newRow("waiting room, own echo") << 0 << viewerId << "hi" << QString();
        // Nothing here forms a tag, so stripping leaves the text whole and escaping then turns <
        // and & into entities; the game row with <b> shows the other case, where tags vanish.
        QTest::newRow("markup left after stripping shows literally") << 0 << 20007 << "a < b & c" << "[七号]:a &lt; b &amp; c";
    }
    void receivedPublicLines()
    {
        QFETCH(int, step);
        QFETCH(int, from);
        QFETCH(QString, text);
        QFETCH(QString, line);
        Table t;
        QVERIFY(t.enter(snapshot(chatTable(), step, step ? 3 : 0, 3)));
        // Taken after entry, so that lines written by entering the room are not mistaken for an
        // effect of the message.
        const QStringList before = t.room->publicLog()->lines();
        t.deliver("PUBLICMESSAGE", chatMessage(from, from == viewerId ? 3 : 7, from == viewerId ? "月下独行" : "七号", text));
        if (line.isEmpty())
            QCOMPARE(t.room->publicLog()->lines(), before);
        else
            QCOMPARE(t.room->publicLog()->lines().first(), line);
    }

    // A remark from seat 7 during seat 3's speech is filed under CurrentFayan 3, while the stored
    // text carries the remark's own seat as the prefix "7:".
    void speechRecordKeepsTheSpeakersSeat()
    {
        Table t;
        QVERIFY(t.enter(snapshot(chatTable(), 2, 3, 3)));
        t.deliver("PUBLICMESSAGE", chatMessage(20007, 7, "七号", "我插一句"));
        const QJsonArray record = t.room->state().usermessages;
        QCOMPARE(record.size(), 1);
        QCOMPARE(record[0].toObject().value("CurrentFayan").toInt(), 3);
        QCOMPARE(record[0].toObject().value("MSG").toString(), QStringLiteral("7:我插一句"));
    }

    void nicknameMarkupIsShownLiterallyAndNothingIsFetched()
    {
        Table t;
        QVERIFY(t.enter(snapshot(chatTable())));
        const QString nick = QStringLiteral("<img src=\"file:///etc/passwd\"><a href=\"http://x\">y</a>");
        t.deliver("PUBLICMESSAGE", chatMessage(20007, 7, nick, "hello"));
        t.deliver("TEAMMESSAGE", chatMessage(20007, 7, nick, "team"));
        t.deliver("QINGLVMESSAGE", chatMessage(20007, 7, nick, "love"));
        // The log stores HTML, so the nickname appears escaped there; the views below must turn it
        // back into the characters the player typed.
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("[") + nick.toHtmlEscaped() + "]:hello");
        QVERIFY(t.c().txtpmessage->plainText().startsWith(QStringLiteral("[") + nick + "]:hello"));
        QVERIFY(t.c().txtTeam->plainText().startsWith(nick + ":team"));
        QVERIFY(t.c().txtpqlmessage->plainText().startsWith(nick + ":love"));
        // The counters rise when a view is asked for a resource and refuses it. Zero in all three
        // shows that the escaped markup did not even cause a request.
        QCOMPARE(t.c().txtpmessage->refusedResources() + t.c().txtTeam->refusedResources() +
                     t.c().txtpqlmessage->refusedResources(),
                 0);
        // Markup the server composes is drawn as far as the allowed tags go; a picture is shown
        // as its text and never loaded.
        t.room->AddMessage(QStringLiteral("<font color=\"#ff0000\">红</font><img src=\"/etc/hostname\">"));
        // The font tag takes effect and disappears from the plain text, while the img tag remains
        // readable as text.
        QVERIFY(t.c().txtpmessage->plainText().startsWith(QStringLiteral("红<img src=\"/etc/hostname\">")));
        QCOMPARE(t.c().txtpmessage->refusedResources(), 0);
    }

    void ownLines_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("line");
        QTest::newRow("in my speech") << 2 << "<font color=\"#ccff99\">[3号]说:a<b></font>";
        QTest::newRow("waiting room") << 0 << "月下独行:a<b>";
    }
    void ownLines()
    {
        QFETCH(int, step);
        QFETCH(QString, line);
        // The rows hold the text as typed; only that part is swapped for its escaped form, so the
        // font tags around it stay real markup.
        line.replace("a<b>", "a&lt;b&gt;");
        Table t;
        QVERIFY(t.enter(snapshot(chatTable(), step, step ? 3 : 0, 3)));
        QVERIFY(t.c().txtmessage->isEnabled());
        QTest::keyClicks(t.c().txtmessage, "a<b>");
        QTest::mouseClick(t.c().btnSend, Qt::LeftButton);
        // Compared without waiting: the own line is written locally on the click, which is why the
        // server's echo has to be dropped on arrival.
        QCOMPARE(t.room->publicLog()->lines().first(), line);
        QCOMPARE(t.c().txtmessage->text(), QString());
        QTRY_COMPARE(t.sent(), QStringList{"PUBLICMESSAGE"});
        // The wire carries the raw text. Escaping belongs to display only, and escaping before
        // sending would make receivers show entities.
        QCOMPARE(t.server->received().last().message.value("data").toString(), QStringLiteral("a<b>"));
        // Only a line said in the game step marks the speech as used; the waiting room row must
        // leave the flag false.
        QCOMPARE(t.room->state().hadfayan, step > 0);
    }

    void blanksAreNotSent()
    {
        Table t;
        QVERIFY(t.enter(snapshot(chatTable())));
        // Every channel is tried with spaces only, and the single check after the loop catches a
        // send from any of them.
        for (int tab : {0, 1, 2}) {
            t.c().selectTab(tab);
            t.c().txtmessage->setText("   ");
            QTest::keyClick(t.c().txtmessage, Qt::Key_Return);
        }
        QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
    }

    void teamAndLoversChannels()
    {
        Table t;
        QVERIFY(t.enter(snapshot(chatTable(), 2, 1)));
        // Entering has already advanced the counter, so the test compares against this value
        // instead of a fixed number.
        const int index = t.room->index();
        QTest::mouseClick(t.c().btntuandui, Qt::LeftButton);
        QVERIFY(shown(t.c().txtTeam) && !shown(t.c().txtpmessage));
        // The team input is open although it is another seat's speech; the same moment closes the
        // public input further down.
        QVERIFY(t.c().txtmessage->isEnabled());
        QTest::keyClicks(t.c().txtmessage, "kill 5");
        QTest::keyClick(t.c().txtmessage, Qt::Key_Return);
        QCOMPARE(t.room->teamLog()->lines().first(), QStringLiteral("我:kill 5"));
        QCOMPARE(t.room->index(), index + 1);
        QTRY_COMPARE(t.sent(), QStringList{"TEAMMESSAGE"});
        QCOMPARE(t.server->received().last().message.value("data").toString(), QStringLiteral("kill 5"));
        // A public line meanwhile raises the public hint; tapping it goes back to the public tab.
        t.deliver("PUBLICMESSAGE", chatMessage(20007, 7, "七号", "hi"));
        QVERIFY(shown(t.c().grouptishi));
        QCOMPARE(t.c().lbtishi->text(), QStringLiteral("公共频道有新的消息"));
        // The click needs a window that is really on screen, so the test waits for exposure first.
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        QTest::mouseClick(t.c().grouptishi, Qt::LeftButton);
        QCOMPARE(t.c().selectedTab(), 0);
        QVERIFY(shown(t.c().txtpmessage) && !shown(t.c().txtTeam));
        // Another seat's speech: the public input is closed.
        QVERIFY(!t.c().txtmessage->isEnabled());
        // A team line on the public tab raises the team hint.
        t.deliver("TEAMMESSAGE", chatMessage(0, 7, "系统", "<i>x</i>"));
        // Tags are stripped and the line turns red. Sender id 0 alone does not cause this:
        // hiddenRoomShowsSeatsInTeamLines uses the same id with an ordinary nickname and gets a
        // plain line.
        QCOMPARE(t.room->teamLog()->lines().first(), QStringLiteral("<font color=\"#ff0000\">系统:x</font>"));
        QCOMPARE(t.c().lbtishi->text(), QStringLiteral("团队频道有新的消息"));
        // Lovers' lines, newest first.
        for (const char* text : {"A", "B", "C"})
            t.deliver("QINGLVMESSAGE", chatMessage(20007, 7, "七号", text));
        QCOMPARE(t.room->loversLog()->lines().mid(0, 3), (QStringList{"七号:C", "七号:B", "七号:A"}));
        // There is one hint label for all channels, and the latest message decides its text: the
        // lovers' line has replaced the team notice.
        QCOMPARE(t.c().lbtishi->text(), QStringLiteral("情侣频道有新的消息"));
        QTest::mouseClick(t.c().btnqinglv, Qt::LeftButton);
        t.deliver("QINGLVMESSAGE", chatMessage(20007, 7, "七号", "D"));
        // Opening the channel clears its hint, and a line arriving for the tab already open must
        // not raise it again.
        QVERIFY(!shown(t.c().grouptishi));
    }

    void hiddenRoomShowsSeatsInTeamLines_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("line");
        QTest::newRow("game") << 2 << "[7]:hi";
        QTest::newRow("waiting") << 0 << "七号:hi";
    }
    // With Hide set, a running game replaces the nickname by the seat number, here [7]; in the
    // waiting room, step 0, the nickname still shows.
    void hiddenRoomShowsSeatsInTeamLines()
    {
        QFETCH(int, step);
        QFETCH(QString, line);
        Table t;
        QVERIFY(t.enter(snapshot(chatTable(), step, step ? 1 : 0), {{"Hide", "true"}}));
        t.deliver("TEAMMESSAGE", chatMessage(0, 7, "七号", "hi"));
        QCOMPARE(t.room->teamLog()->lines().first(), line);
    }

    // Under this LastMoon value the typed text is not sent at all: FAYANEND goes out in its place,
    // the log explains why, and the input is emptied as after a normal send.
    void ziwoCardEndsTheSpeech()
    {
        Table t;
        QJsonObject snap = snapshot(chatTable(), 2, 3, 3);
        snap["LastMoon"] = "ziwo";
        QVERIFY(t.enter(snap));
        t.c().txtmessage->setText(QStringLiteral("相信我"));
        QTest::mouseClick(t.c().btnSend, Qt::LeftButton);
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("违反新月事件规则，强制中断发言！"));
        QTRY_COMPARE(t.sent(), QStringList{"FAYANEND"});
        QCOMPARE(t.c().txtmessage->text(), QString());
    }

    void userColours_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<QString>("colour");
        QTest::newRow("0") << 0 << "#eeeeee";
        QTest::newRow("7") << 7 << "#3399ff";
        QTest::newRow("18") << 18 << "#cccc00";
        QTest::newRow("19") << 19 << "#dddddd";
        QTest::newRow("-1") << -1 << "#dddddd";
    }
    // Seats 0 and 18 still have colours of their own, while 19 and -1 get the fallback #dddddd, so
    // a seat number outside the range must not index past the colours.
    void userColours()
    {
        QFETCH(int, seat);
        QFETCH(QString, colour);
        QCOMPARE(RoomChatHandlers::GetUserColor(seat), colour);
    }
};

// Supplies main() with an application object. The moc file is included after it because a Q_OBJECT
// class declared in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(tst_RoomChat)
#include "tst_RoomChat.moc"
