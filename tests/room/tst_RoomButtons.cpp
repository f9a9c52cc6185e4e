// The table's buttons and the seat tiles' action buttons reach the operations named after what
// they do, the clear button empties the channel on show when the player answers, the notebook
// posts its notes only where the public chat is open, and the screen announces a new card code.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include "RoomScreenFixture.h"
#include "room/RoomChatHandlers.h"
#include "room/RoomCodes.h"
#include "room/RoomPanelHandlers.h"

using namespace RoomScreenFixture;

namespace {

// Every named operation of the screen records its name and arguments into `record`, which
// outlives the screen.
void recordOperations(RoomOperations& ops, QStringList& record)
{
    // The lambdas copy this pointer, not a reference to the parameter. The tests declare their
    // list before the Table, so it is destroyed after the screen that holds the lambdas.
    QStringList* calls = &record;
    // Builds a recorder for an operation without arguments. Only the name's pointer is kept, so
    // pass string literals.
    const auto plain = [calls](const char* name) { return [calls, name] { *calls << QLatin1String(name); }; };
    ops.btnYes_clickHandler = plain("btnYes_clickHandler");
    ops.btnNo_clickHandler = plain("btnNo_clickHandler");
    ops.btnStart_clickHandler = plain("btnStart_clickHandler");
    ops.btnOutMaster_clickHandler = plain("btnOutMaster_clickHandler");
    ops.btnTuoGuan_clickHandler = plain("btnTuoGuan_clickHandler");
    ops.btnTouXiang_clickHandler = plain("btnTouXiang_clickHandler");
    ops.SetMic = plain("SetMic");
    ops.ShowMoon = plain("ShowMoon");
    // Arguments are written in the order they arrive, so a button that swaps user and seat gives a
    // different string and fails.
    ops.DoAction = [calls](int action, int user, int seat, int second) {
        *calls << QStringLiteral("DoAction %1 %2 %3 %4").arg(action).arg(user).arg(seat).arg(second);
    };
    ops.DoVote = [calls](int user, int seat) { *calls << QStringLiteral("DoVote %1 %2").arg(user).arg(seat); };
    // Seat first here, but user first in DoVote and DoSelectZhiChi; the strings expected in the
    // test rows follow this.
    ops.DoSelectJingZhang = [calls](int seat, int user) {
        *calls << QStringLiteral("DoSelectJingZhang %1 %2").arg(seat).arg(user);
    };
    ops.DoSelectZhiChi = [calls](int user, int seat) {
        *calls << QStringLiteral("DoSelectZhiChi %1 %2").arg(user).arg(seat);
    };
    ops.ZhanWei = [calls](int seat) { *calls << QStringLiteral("ZhanWei %1").arg(seat); };
    ops.DoSelectDaiZou = [calls](int user) { *calls << QStringLiteral("DoSelectDaiZou %1").arg(user); };
    ops.DoSelectJiCheng = [calls](int user) { *calls << QStringLiteral("DoSelectJiCheng %1").arg(user); };
}

// Chinese text arrives from the input method as committed strings, a line at a time.
void type(QWidget* field, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Return is pressed between lines and not after the last: two lines give commit, Return,
        // commit. Empty text splits into one empty string and commits nothing visible.
        if (i > 0)
            QTest::keyClick(field, Qt::Key_Return);
        QInputMethodEvent commit;
        commit.setCommitString(lines[i]);
        QCoreApplication::sendEvent(field, &commit);
    }
}

// Shows the button itself, because many are hidden until the game offers them. A hidden parent
// still hides it, so callers show the containers first.
void tap(QWidget* button)
{
    button->show();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

// The first two tests swap the operations for recorders and so check only the wiring from button
// to operation. The others keep the screen's own behaviour and look at its logs, its signals or
// the frames the server received. A test row gets its own Table, so no state passes between rows.
class tst_RoomButtons : public QObject {
    Q_OBJECT

private slots:
    void barButtonsReachTheirNamedOperations_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("operation");
        QTest::newRow("Yes") << "btnYes" << "btnYes_clickHandler";
        QTest::newRow("No") << "btnNo" << "btnNo_clickHandler";
        QTest::newRow("start") << "btnStart" << "btnStart_clickHandler";
        QTest::newRow("new moon") << "btnMoon" << "ShowMoon";
        QTest::newRow("remove the host") << "btnOutMaster" << "btnOutMaster_clickHandler";
        QTest::newRow("auto-play") << "btnTuoGuan" << "btnTuoGuan_clickHandler";
        QTest::newRow("end auto-play, same handler") << "btnXiaoTuo" << "btnTuoGuan_clickHandler";
        QTest::newRow("surrender") << "btnTouXiang" << "btnTouXiang_clickHandler";
        QTest::newRow("microphone test") << "_roomphone_Button21" << "SetMic";
    }
    void barButtonsReachTheirNamedOperations()
    {
        QFETCH(QString, button);
        QFETCH(QString, operation);
        QStringList calls;
        Table t;
        // The operations are replaced after the screen is built, so this also shows that buttons
        // look them up when clicked; a copy bound earlier would leave the list empty.
        recordOperations(t.room->operations(), calls);
        t.room->show();
        // Buttons inside these two containers could not be clicked while the containers are
        // hidden, even after tap shows the button.
        t.c().groupmianban->show();
        t.c().micset->show();
        // Buttons are found by object name, so renaming one in the screen breaks its row here.
        auto* widget = t.room->findChild<QAbstractButton*>(button);
        QVERIFY(widget);
        tap(widget);
        // One click must give exactly one call, which also catches a button connected twice.
        QCOMPARE(calls, QStringList{operation});
    }

    // An empty button name selects the lovers box, and only then is the lovers column typed in. An
    // empty call means that nothing may reach the table.
    void seatButtonsReachTheTableWithTheirPlayer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("lovers");
        QTest::addColumn<QString>("call");
        // The numbers are action, user, seat and second seat; the last is 0 for actions with a
        // single target.
        QTest::newRow("kill") << "btnSha" << "" << "DoAction 1 20005 5 0";
        QTest::newRow("poison") << "btnDu" << "" << "DoAction 5 20005 5 0";
        // With 12 typed on the tile of seat 5, the call carries both seats: 5 as the target and 12
        // as the second.
        QTest::newRow("lovers, second seat typed") << "" << "12" << "DoAction 6 20005 5 12";
        QTest::newRow("lovers, nothing typed: asked for the seat") << "" << "" << "";
        QTest::newRow("lovers, own seat typed") << "" << "5" << "";
        QTest::newRow("vote") << "btnVote" << "" << "DoVote 20005 5";
        QTest::newRow("sheriff vote, seat first") << "btnJing" << "" << "DoSelectJingZhang 5 20005";
        QTest::newRow("support") << "btnHun" << "" << "DoSelectZhiChi 20005 5";
        QTest::newRow("master") << "btnZhu" << "" << "DoSelectZhiChi 20005 5";
        QTest::newRow("take the seat") << "btnZhanWei" << "" << "ZhanWei 5";
        QTest::newRow("hunter's shot") << "btnBi" << "" << "DoSelectDaiZou 20005";
        QTest::newRow("badge") << "btnCheng" << "" << "DoSelectJiCheng 20005";
    }
    void seatButtonsReachTheTableWithTheirPlayer()
    {
        QFETCH(QString, button);
        QFETCH(QString, lovers);
        QFETCH(QString, call);
        QStringList calls;
        Table t;
        recordOperations(t.room->operations(), calls);
        t.room->show();
        RoomUser_ShuPing* tile = t.seat(5);
        // The tile takes user and seat from this record, which is where 20005 and 5 in the
        // expected calls come from.
        tile->setUserinfo(named(seat(20005, 5), "五号"));
        if (button.isEmpty()) {
            auto* box = tile->findChild<QWidget*>("boxlian");
            box->show();
            tile->findChild<QLineEdit*>("txtqinglv")->setText(lovers);
            // The box's button is found by its type within the box, not by name.
            tap(box->findChild<SkinButton*>());
        } else {
            tap(tile->findChild<SkinButton*>(button));
        }
        // No call is an empty list; a list holding one empty string would not compare equal to it.
        QCOMPARE(calls, call.isEmpty() ? QStringList{} : QStringList{call});
    }

    void clearEmptiesTheChannelOnShowWhenAnswered_data()
    {
        QTest::addColumn<int>("tabWhenAsked");
        QTest::addColumn<int>("tabWhenAnswered");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QList<int>>("linesLeft"); // public, team, lovers
        QTest::newRow("public") << 0 << 0 << true << QList<int>{0, 1, 1};
        QTest::newRow("team") << 1 << 1 << true << QList<int>{1, 0, 1};
        QTest::newRow("lovers") << 2 << 2 << true << QList<int>{1, 1, 0};
        QTest::newRow("switched before answering") << 1 << 2 << true << QList<int>{1, 1, 0};
        QTest::newRow("answered no") << 1 << 1 << false << QList<int>{1, 1, 1};
    }
    void clearEmptiesTheChannelOnShowWhenAnswered()
    {
        QFETCH(int, tabWhenAsked);
        QFETCH(int, tabWhenAnswered);
        QFETCH(bool, yes);
        QFETCH(QList<int>, linesLeft);
        Table t;
        QStringList questions;
        // Keeps the answer callback instead of calling it at once, so the test can switch tabs
        // while the question is still open.
        std::function<void(bool)> pending;
        RoomPrompts prompts;
        prompts.ask = [&](const QString& message, const QString&, std::function<void(bool)> answered) {
            questions << message;
            pending = std::move(answered);
        };
        t.room->setPrompts(prompts);
        t.room->show();
        // One line goes into each channel, so a 0 in the expected list marks the channel that was
        // cleared.
        t.room->AddMessage(QStringLiteral("公共"));
        t.room->AddTeamMessage(QStringLiteral("团队"));
        t.room->chat().AddQLMessage(QStringLiteral("情侣"));
        t.c().selectTab(tabWhenAsked);
        tap(t.c()._roomphone_SmallButton1);
        QCOMPARE(questions, QStringList{QStringLiteral("确定要清空所在频道信息吗？")});
        // Calling an empty std::function throws, so the test stops here if no question was asked.
        QVERIFY(pending);
        t.c().selectTab(tabWhenAnswered);
        // The channel is chosen at the answer, not at the question: asked on tab 1 and answered on
        // tab 2, the lovers' log is emptied and the team's line stays.
        pending(yes);
        // The order matches the tab numbers 0, 1 and 2. The casts are needed because braces refuse
        // to narrow Qt's size type to int.
        const QList<int> left{static_cast<int>(t.room->publicLog()->lines().size()),
                              static_cast<int>(t.room->teamLog()->lines().size()),
                              static_cast<int>(t.room->loversLog()->lines().size())};
        QCOMPARE(left, linesLeft);
    }

    void notebookPostsItsNotesWhereThePublicChatIsOpen_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("inputAfter");
        QTest::newRow("public tab, sent twice, line breaks kept")
            << 0 << "3号悍跳\n7号像狼" << QStringList{"3号悍跳\n7号像狼", "3号悍跳\n7号像狼"} << "";
        QTest::newRow("team tab: nothing sent, input kept") << 1 << "记下了" << QStringList{} << "打了一半";
        QTest::newRow("empty notes: input emptied, nothing sent") << 0 << "" << QStringList{} << "";
    }
    void notebookPostsItsNotesWhereThePublicChatIsOpen()
    {
        QFETCH(int, tab);
        QFETCH(QString, notes);
        QFETCH(QStringList, sent);
        QFETCH(QString, inputAfter);
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(viewerId, 3), "月下独行")})));
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        RoomControls& c = t.c();
        c.selectTab(tab);
        tab == 0 ? t.room->panels().btngonggong_clickHandler() : t.room->panels().btntuandui_clickHandler();
        // Half-typed text shows what sending does to the input: it is emptied on the public tab,
        // even for empty notes, and kept on the team tab.
        c.txtmessage->setText(QStringLiteral("打了一半"));
        // Drops the frames of the entry, so that what is read below comes from the notebook alone.
        t.server->clearReceived();
        // The notes are typed in the first round only; the second sends what the notebook kept, so
        // the public row expects the same text twice.
        for (int round = 0; round < 2; ++round) {
            tap(c.btnJiShiBen);
            QVERIFY(shown(c.groupmianban) && shown(c.jishiben));
            if (round == 0)
                type(c.jishiben->txtJSB, notes);
            tap(c.jishiben->btnSend);
            // The panel closes after the send button even when nothing was sent, as on the team
            // tab.
            QVERIFY(!shown(c.groupmianban));
            QCOMPARE(c.jishiben->txtJSB->toPlainText(), notes);
        }
        QCOMPARE(c.txtmessage->text(), inputAfter);
        // Two expected texts mean two PUBLICMESSAGE commands, and an empty list means that no
        // command at all was sent.
        QCOMPARE(t.sentSoFar(), QStringList(sent.size(), QStringLiteral("PUBLICMESSAGE")));
        QStringList texts;
        for (const FakeRoomFrame& frame : t.server->received())
            texts << frame.message.value("data").toString();
        // The notes go out as a single message with the line break inside, not as one message per
        // line.
        QCOMPARE(texts, sent);
    }

    void notebookClearKeepsThePanelOpen()
    {
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(viewerId, 3), "月下独行")})));
        RoomControls& c = t.c();
        tap(c.btnJiShiBen);
        type(c.jishiben->txtJSB, QStringLiteral("5号金水"));
        t.server->clearReceived();
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        // Leaves a picture in the temp folder for a person to look at; its result is not checked.
        t.room->grab().save(QDir::temp().filePath(QStringLiteral("quorvel-room-notebook.png")));
        // Taken by position among the notebook's buttons. The label check on the next line fails
        // if their order ever changes, before the wrong button is tapped.
        auto* clear = c.jishiben->findChildren<SkinButton*>().last();
        QCOMPARE(clear->label(), QStringLiteral("清空"));
        tap(clear);
        QVERIFY(c.jishiben->txtJSB->toPlainText().isEmpty());
        QVERIFY(shown(c.groupmianban) && shown(c.jishiben));
        // Waits for the timers first, so a delayed send would be caught as well as an immediate
        // one.
        QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
    }

    void newCardCodeIsAnnouncedOnce()
    {
        Table t;
        QSignalSpy changes(t.room.get(), &roomphone::propertyChange);
        // A null string equals the value the screen starts with, so this set is no change and must
        // not signal.
        t.room->setLastMoon(QString());
        QCOMPARE(changes.count(), 0);
        t.room->setLastMoon(QStringLiteral("paoliu"));
        t.room->setLastMoon(QStringLiteral("paoliu"));
        // Two sets of the same code give one signal: the second finds the value already there.
        QCOMPARE(changes.count(), 1);
        // The signal's arguments are the property's name, the old value and the new one.
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("LastMoon"));
        QCOMPARE(changes.at(0).at(1).toString(), QString());
        QCOMPARE(changes.at(0).at(2).toString(), QStringLiteral("paoliu"));
        QCOMPARE(t.room->LastMoon(), QStringLiteral("paoliu"));
    }
};

// Provides main() with an application object, which must exist before the tests create widgets.
QTEST_MAIN(tst_RoomButtons)
#include "tst_RoomButtons.moc"
