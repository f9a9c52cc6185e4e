// The start of a game: the host's three answers, the server's refusal, the table after START,
// the composition line of every version family and the side parts.
#include <QLineEdit>

#include "RoomScreenFixture.h"
#include "app/Alert.h"
#include "room/RoomComposition.h"
#include "room/RoomGamePhases.h"
#include "room/RoomStartHandlers.h"

using namespace RoomScreenFixture;

namespace {

// A waiting table where the viewer is the host on seat 1 and `others` more players sit.
QJsonObject hostTable(int others)
{
    // The viewer's own record carries the host mark, and the others follow from seat 2 with ids
    // from 20002: hostTable(5) seats six players.
    QJsonObject host = named(seat(viewerId, 1), "月下独行");
    host.insert("IsMaster", true);
    QJsonArray users{host};
    for (int i = 0; i < others; ++i)
        users.append(named(seat(20002 + i, 2 + i), QStringLiteral("玩家%1").arg(2 + i)));
    return snapshot(users);
}

// The START data: `count` players, the viewer on seat 1 with `identity`.
QJsonArray dealt(int count, int identity, const QJsonObject& viewerExtra = {})
{
    // The extra fields are added to the top level of the viewer's record and replace a field of
    // the same name.
    QJsonObject own = named(seat(viewerId, 1, identity), "月下独行");
    for (auto it = viewerExtra.begin(); it != viewerExtra.end(); ++it)
        own.insert(it.key(), it.value());
    QJsonArray users{own};
    // Ids and seats match those of hostTable, so START finds the same people at the table. Seats 2
    // to 4 get identity 1 and later seats 5: dealt(6, 5) gives the identities 5, 1, 1, 1, 5, 5.
    for (int i = 1; i < count; ++i)
        users.append(named(seat(20001 + i, 1 + i, i < 4 ? 1 : 5), QStringLiteral("玩家%1").arg(1 + i)));
    users.append(named(seat(30001, 0), "看客")); // a spectator is not counted
    return users;
}

} // namespace

// Most cases enter a table from hostTable(), hand the room one message with deliver() and read the
// result at once from the log, the widgets and the state. The logs hold the newest line first, so
// expected lists run backwards in time. The composition lines are checked directly on
// RoomComposition, without a room.
class tst_RoomGameStart : public QObject {
    Q_OBJECT

private slots:
    void hostsAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QJsonValue>("data");
        // START carries whether the YES and NO buttons stay in use, so agreeing to disable them
        // sends false and declining sends true.
        QTest::newRow("yes disables YES and NO") << Alert::YES << true << QStringList{"START"} << QJsonValue(false);
        QTest::newRow("no keeps them") << Alert::NO << true << QStringList{"START"} << QJsonValue(true);
        QTest::newRow("cancel") << Alert::CANCEL << true << QStringList{} << QJsonValue();
        // The prepared answer is YES, yet the box closes without giving it: an unanswered question
        // must not start a game.
        QTest::newRow("box closed by itself") << Alert::YES << false << QStringList{} << QJsonValue();
    }
    void hostsAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(bool, answered);
        QFETCH(QStringList, sent);
        QFETCH(QJsonValue, data);
        Table t;
        QVERIFY(t.enter(hostTable(5)));
        // The button is put on show beforehand, so the last check tells what the tap itself did to
        // it.
        t.c().btnStart->show();
        // Both settings must be in place before the click, since the question is asked and
        // answered while the click is being handled.
        t.prompts.threeWayAnswer = answer;
        t.prompts.answerQuestions = answered;
        QTest::mouseClick(t.c().btnStart, Qt::LeftButton);
        QCOMPARE(t.prompts.questions,
                 QStringList{"是否需要禁用“YES”和“NO”按钮？如果不想开始游戏，请点击取消按钮！"});
        QCOMPARE(t.sentSoFar(), sent);
        // When nothing was sent there is no START whose data could be compared.
        if (!sent.isEmpty())
            QCOMPARE(t.server->received().last().message.value("data"), data);
        QVERIFY(onTop(*t.room, t.c().btnStart)); // the tap does not hide it
    }

    void refusedStartShowsTheButtonAgain()
    {
        Table t;
        QVERIFY(t.enter(hostTable(2)));
        // Hidden by hand as the starting state, so the button can be on top at the end only if the
        // refusal brought it back.
        t.c().btnStart->hide();
        t.deliver("STARTERROR", QJsonValue());
        QCOMPARE(t.room->publicLog()->lines().first(), QStringLiteral("人数不足，无法开始游戏"));
        QVERIFY(onTop(*t.room, t.c().btnStart));
    }

    void startPreparesTheTable()
    {
        Table t;
        QVERIFY(t.enter(hostTable(11), {{"RoomVersion", "3"}}));
        int hun = 0;
        // A counter takes the place of the real operation and has to be set before START is
        // delivered.
        t.room->operations().ShowAllHun = [&hun] { ++hun; };
        // Half-typed text, a finished action and step 4 stand for what an earlier moment left
        // behind; the checks below show that START clears all three.
        t.c().txtmessage->setText("半句话");
        t.room->state().hadaction = true;
        t.room->state().RoomInfo->setStep(4);
        t.deliver("START", dealt(12, 10));
        const QStringList lines = t.room->publicLog()->lines();
        // The parts add up to 12: 3 + 1 + 1 + 1 + 1 + 1 + 4. They do not come from the identities
        // dealt, which have three distinct values while the line names seven parts present.
        QCOMPARE(lines.first(), QStringLiteral("共 12 位玩家,狼人 3 人，先知 1 人，守护 1 人，女巫 1 人，爱神 1 人，村长 0 人，"
                                               "猎人 0 人，白痴 0 人，混血儿 1 人，村民 4 人"));
        QCOMPARE(lines.at(1), QStringLiteral("游戏开始啦！"));
        QCOMPARE(t.c().lbIdentity->text(), QStringLiteral("混血儿"));
        QVERIFY(t.c().txtmessage->text().isEmpty());
        QVERIFY(!t.c().txtmessage->isEnabled());
        // The casts give the list one element type, as the widgets may be of different classes.
        for (QWidget* hidden : {(QWidget*)t.c().btnStart, (QWidget*)t.c().btnReady, (QWidget*)t.c().btnQiLi,
                                (QWidget*)t.c().btnEndFayan, (QWidget*)t.c().btnOutMaster, (QWidget*)t.c().btnMoon})
            QVERIFY2(!onTop(*t.room, hidden), qPrintable(hidden->objectName()));
        QVERIFY(onTop(*t.room, t.c().btnTuoGuan));
        QCOMPARE(t.room->state().RoomInfo->Step(), 0);
        QVERIFY(!t.room->state().hadaction);
        // The twelve players and the spectator: a watcher is left out of the line's count but
        // stays in the room's list.
        QCOMPARE(t.room->state().roomusers.size(), 13);
        QCOMPARE(hun, 1);
        QCOMPARE(t.room->state().starttime, t.clock->now());
        // Two invalid times would also compare equal, so the line before proves nothing without
        // this one.
        QVERIFY(t.room->state().starttime.isValid());
    }

    void spectatorGetsNoSeatButtons()
    {
        Table t;
        QVERIFY(t.enter(hostTable(5), {{"RoomVersion", "8"}}));
        QJsonArray users = dealt(8, 5);
        // Taking out the viewer's record leaves seven of the eight players, and the viewer comes
        // back at seat 0. With the watcher that dealt() adds, nine people are in the room and the
        // line counts seven.
        users.removeAt(0); // the viewer only watches
        users.append(named(seat(viewerId, 0), "月下独行"));
        t.deliver("START", users);
        QCOMPARE(t.c().lbIdentity->text(), QStringLiteral("旁观者"));
        QVERIFY(!onTop(*t.room, t.c().btnTuoGuan));
        QVERIFY(onTop(*t.room, t.c().btnMoon));
        QCOMPARE(t.room->publicLog()->lines().first(),
                 QStringLiteral("共 7 位玩家,狼人 2 人，先知 0 人，守护 0 人，女巫 1 人，爱神 0 人，村长 0 人，猎人 0 人，白痴 0 人，村民 4 人"));
    }

    void compositionLines_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("line");
        QTest::newRow("3, 12") << "3" << 12
                               << "共 12 位玩家,狼人 3 人，先知 1 人，守护 1 人，女巫 1 人，爱神 1 人，村长 0 人，猎人 0 人，白痴 0 人，混血儿 1 人，村民 4 人";
        // This one counts cards instead of people: 3 + 1 + 1 + 1 + 1 + 5 = 12, and the text goes
        // on to explain the thief's choice.
        QTest::newRow("7, 12 cards") << "7" << 12
                                     << "共 12 位玩家,共12张牌，狼人 3 张，先知 1 张，守护 1 张，女巫 1 张，爱神 1 张，村长 0 张，猎人 0 张，白痴 0 张，村民 5 张，系统将随机抽出一张牌，并加上一张村民牌和一张狼人牌，让盗贼选择！";
        // Ten players in the same version fall back to the plain wording, without cards or thief:
        // 3 + 1 + 1 + 1 + 4 = 10.
        QTest::newRow("7, 10 no thief") << "7" << 10
                                        << "共 10 位玩家,狼人 3 人，先知 1 人，守护 0 人，女巫 1 人，爱神 1 人，村长 0 人，猎人 0 人，白痴 0 人，村民 4 人";
        // The piper is named ahead of the wolves and counts towards the sixteen.
        QTest::newRow("9, 16 piper") << "9" << 16
                                     << "共 16 位玩家,吹笛者 1 人,狼人 4 人，先知 1 人，守护 1 人，女巫 1 人，爱神 1 人，村长 1 人，猎人 1 人，白痴 0 人，村民 5 人";
        QTest::newRow("12, 14 monk") << "12" << 14
                                     << "共 14 位玩家,狼人 3 人，白眼狼 1 人，先知 1 人，守护 1 人，女巫 1 人，村长 1 人，猎人 0 人，白痴 0 人，高僧 1 人，情痴 1 人，梦中人 0 人，村民 4 人";
        QTest::newRow("13, 6 monk") << "13" << 6
                                    << "共 6 位玩家,狼人 2 人，白眼狼 0 人，先知 0 人，守护 0 人，女巫 1 人，村长 0 人，猎人 0 人，白痴 0 人，高僧 1 人，情痴 0 人，梦中人 0 人，村民 2 人";
        QTest::newRow("20, 18") << "20" << 18
                                << "共 18 位玩家,狼人 5 人，女巫 1 人，白痴 1 人，仆人 1 人，先知 1 人，守护 1 人，吹笛者 1 人，猎人 1 人，村长 1 人，盗贼 1 人，村民 5 人";
        // A count the version has no composition for gives an empty string, not a line of zeros.
        // Eighteen has a line and nineteen has none, which marks the upper edge.
        QTest::newRow("20, 5 has no line") << "20" << 5 << "";
        QTest::newRow("20, 19 has no line") << "20" << 19 << "";
        // The numbers are fixed text with their own colour markup: seven players still read as
        // twelve.
        QTest::newRow("30 whatever the count") << "30" << 7
                                               << "共<font color=\"#FFFF00\">12</font>位玩家,狼人<font color=\"#FFFF00\">4</font>人，女巫<font color=\"#FFFF00\">1</font>人，先知<font color=\"#FFFF00\">1</font>人，村长<font color=\"#FFFF00\">1</font>人，猎人<font color=\"#FFFF00\">1</font>人，村民<font color=\"#FFFF00\">4</font>人";
        QTest::newRow("50") << "50" << 12
                            << "共<font color=\"#FFFF00\">12</font>位玩家,狼人<font color=\"#FFFF00\">3</font>人，女巫<font color=\"#FFFF00\">1</font>人，先知<font color=\"#FFFF00\">1</font>人，天使<font color=\"#FFFF00\">1</font>人，咒神<font color=\"#FFFF00\">1</font>人，野孩子<font color=\"#FFFF00\">1</font>人，村民<font color=\"#FFFF00\">4</font>人";
        QTest::newRow("40") << "40" << 18
                            << "共<font color=\"#FFFF00\">18</font>位玩家,狼人<font color=\"#FFFF00\">4</font>人，女巫<font color=\"#FFFF00\">1</font>人，先知<font color=\"#FFFF00\">1</font>人，守护<font color=\"#FFFF00\">1</font>人，天使<font color=\"#FFFF00\">1</font>人，熊<font color=\"#FFFF00\">1</font>人，仙女<font color=\"#FFFF00\">1</font>人，咒神<font color=\"#FFFF00\">1</font>人，野孩子<font color=\"#FFFF00\">1</font>人，大野狼<font color=\"#FFFF00\">1</font>人，村民<font color=\"#FFFF00\">5</font>人";
        // Text that is no number is not refused; it gets the same family of line as version 3,
        // with the mixed-blood part in it.
        QTest::newRow("unknown text reads as 0: mixed-blood family") << "abc" << 18
                                 << "共 18 位玩家,狼人 5 人，先知 1 人，守护 1 人，女巫 1 人，爱神 1 人，村长 1 人，猎人 1 人，白痴 1 人，混血儿 1 人，村民 5 人";
        QTest::newRow("8, 8 thief family, no thief") << "8" << 8
                                 << "共 8 位玩家,狼人 2 人，先知 0 人，守护 0 人，女巫 1 人，爱神 1 人，村长 0 人，猎人 0 人，白痴 0 人，村民 4 人";
    }
    void compositionLines()
    {
        QFETCH(QString, version);
        QFETCH(int, players);
        QFETCH(QString, line);
        // The line depends on the version and the number of players alone, so no table has to be
        // entered.
        QCOMPARE(RoomComposition::line(version, players), line);
    }

    void sideParts_data()
    {
        QTest::addColumn<QJsonObject>("viewer");
        QTest::addColumn<QStringList>("publicLines");
        QTest::addColumn<QStringList>("teamLines");
        // The log keeps markup, so the angle brackets of the nickname are expected in escaped
        // form.
        const QString rascal = "[&lt;b&gt;月下独行&lt;/b&gt;]被系统随机分配为了流氓！大家小心被他（她）调戏！ ";
        const QString ownRascal = "您被系统随机分配为了[流氓]，您可以调戏别人拉！ ";
        const QString suitor = "[&lt;b&gt;月下独行&lt;/b&gt;]被系统随机分配为了求爱者！ ";
        const QString ownSuitor = "您被系统随机分配为了[求爱者]，您可以向别人求爱啦！ ";
        QTest::newRow("rascal") << QJsonObject{{"TX", 1}} << QStringList{ownRascal, rascal} << QStringList{ownRascal};
        QTest::newRow("suitor") << QJsonObject{{"QA", 1}} << QStringList{ownSuitor, suitor} << QStringList{ownSuitor};
        // Read from the bottom up: the rascal is announced and then told, and after that the
        // suitor. The viewer's own lines also go to the team log, while the announcements stay in
        // the public one.
        QTest::newRow("both") << QJsonObject{{"TX", 1}, {"QA", 1}} << QStringList{ownSuitor, suitor, ownRascal, rascal}
                              << QStringList{ownSuitor, ownRascal};
        QTest::newRow("neither") << QJsonObject{} << QStringList{} << QStringList{};
    }
    void sideParts()
    {
        QFETCH(QJsonObject, viewer);
        QFETCH(QStringList, publicLines);
        QFETCH(QStringList, teamLines);
        Table t;
        QVERIFY(t.enter(hostTable(5), {{"RoomVersion", "3"}}));
        QJsonArray users = dealt(6, 5, viewer);
        // JSON values are copies, so the changed name has to be put back step by step: into the
        // user, into the record, into the list.
        QJsonObject own = users.at(0).toObject();
        QJsonObject user = own.value("User").toObject();
        user.insert("NickName", "<b>月下独行</b>"); // what the player typed is shown as typed
        own.insert("User", user);
        users.replace(0, own);
        // Entering may already have written team lines; the difference in size picks out those
        // START added.
        const int teamBefore = t.room->teamLog()->lines().size();
        t.deliver("START", users);
        const QStringList lines = t.room->publicLog()->lines();
        QCOMPARE(lines.mid(0, publicLines.size()), publicLines);
        // The composition line lies right below the side parts, so it was written before them.
        // With neither part it is the newest line, which shows that nothing was added.
        QVERIFY(lines.at(publicLines.size()).startsWith("共 6 位玩家"));
        QCOMPARE(t.room->teamLog()->lines().mid(0, t.room->teamLog()->lines().size() - teamBefore), teamLines);
        // The view turns the escaped brackets back into characters, so the nickname reads as typed
        // and is not set in bold.
        const QString shown = t.c().txtpmessage->plainText();
        if (viewer.contains("TX"))
            QVERIFY(shown.contains("[<b>月下独行</b>]被系统随机分配为了流氓"));
    }

    void unreadableStartIsWrittenAndTriedOnceMore()
    {
        Table t;
        QVERIFY(t.enter(hostTable(5)));
        t.deliver("START", QJsonValue("garbage"));
        const QStringList lines = t.room->publicLog()->lines();
        // Two attempts, newest first: each writes that the game has started and then that its data
        // cannot be read. A third attempt would not end the test, but the count of two is what the
        // name promises.
        QCOMPARE(lines.mid(0, 4), (QStringList{"开始游戏的数据无法读取", "游戏开始啦！", "开始游戏的数据无法读取", "游戏开始啦！"}));
        // The table is still usable: a good START afterwards starts the game.
        t.deliver("START", dealt(6, 5));
        // The failed attempts leave nothing that blocks a later START: the viewer's identity 5 is
        // read and shown.
        QCOMPARE(t.c().lbIdentity->text(), QStringLiteral("村民"));
    }
};

QTEST_MAIN(tst_RoomGameStart)
#include "tst_RoomGameStart.moc"
