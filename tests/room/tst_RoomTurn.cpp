// The speaking turn on the injected clock: the countdown, the end button, the silence penalty of
// text rooms; and the room's own buttons: self-reveal, side panel by key, text size.
#include <QLineEdit>
#include <QPlainTextEdit>

#include "RoomScreenFixture.h"
#include "app/Size.h"
#include "platform/Timer.h"
#include "room/RoomPanelHandlers.h"
#include "shop/gift.h"
#include "room/RoomTurnHandlers.h"

using namespace RoomScreenFixture;

namespace {

// The viewer speaks on seat 3 of a running game (status 3, speaker 3).
QJsonObject mySpeech(int identity = 5)
{
    // The last three arguments are step 2, status 3 and speaker 3, in the order endButton() passes
    // its own step and status. The speaker equals the seat given to viewerId, which makes this the
    // viewer's own turn.
    return snapshot(QJsonArray{named(seat(viewerId, 3, identity), "月下独行"), named(seat(20007, 7, 1), "七号")}, 2, 3, 3);
}

} // namespace

// Each test builds a fresh Table, and game time passes only through t.clock->advance(), so a turn
// of 90 seconds needs no real waiting. The QTRY macros wait in real time, for commands that travel
// to the fake server.
class tst_RoomTurn : public QObject {
    Q_OBJECT

private slots:
    // Runs one turn to its end: 90 at the start, 89 after one second, 1 after 88 more. The 90th
    // second hides the label and stops the timer, so a running timer always goes with a turn still
    // open here.
    void countdownShowsTheSecondsLeft()
    {
        Table t;
        QVERIFY(t.enter(mySpeech()));
        t.room->turn().StartTimer(90);
        QVERIFY(shown(t.c().txtTimer));
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("90"));
        t.clock->advance(1000);
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("89"));
        t.c().txtmessage->setText("typing"); // keeps the penalty away
        t.clock->advance(88000);
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("1"));
        t.clock->advance(1000);
        QVERIFY(!shown(t.c().txtTimer));
        QVERIFY(!t.room->actiontimer->running());
    }

    // Only the first row expects the penalty. Each later row changes a single condition of that
    // row (text in the box, a message sent, the version, the audio type), so a failing row names
    // the condition that broke.
    void silencePenalty_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("wrote");
        QTest::addColumn<bool>("penalty");
        QTest::newRow("silent speaker") << "1" << "0" << "" << false << true;
        QTest::newRow("typed, not sent") << "1" << "0" << "x" << false << false;
        QTest::newRow("already wrote") << "1" << "0" << "" << true << false;
        QTest::newRow("version 13") << "13" << "0" << "" << false << false;
        QTest::newRow("version 4") << "4" << "0" << "" << false << false;
        QTest::newRow("voice room") << "1" << "1" << "" << false << false;
    }
    // The penalty is due exactly 30 seconds into the turn. With a turn of 90, the label reads 61
    // after 29 seconds and nothing may be sent yet; the next second either sends HEIMAI or lets
    // the count go on to 60.
    void silencePenalty()
    {
        QFETCH(QString, version);
        QFETCH(QString, audio);
        QFETCH(QString, typed);
        QFETCH(bool, wrote);
        QFETCH(bool, penalty);
        Table t;
        QVERIFY(t.enter(mySpeech(), {{"RoomVersion", version}, {"AudioType", audio}, {"FMSServer", "127.0.0.1"}}));
        QVERIFY(shown(t.c().btnEndFayan));
        // The message goes out before StartTimer(), so having written must be remembered across
        // the start of the countdown. The box is then set to the row's empty text, which leaves
        // the sent message as the only thing that can hold the penalty back.
        if (wrote) {
            t.c().txtmessage->setText("我是好人");
            QTest::mouseClick(t.c().btnSend, Qt::LeftButton);
        }
        t.c().txtmessage->setText(typed);
        t.room->turn().StartTimer(90);
        t.clock->advance(29000);
        QVERIFY(!t.sentSoFar().contains("HEIMAI"));
        QCOMPARE(t.c().txtTimer->text(), QStringLiteral("61"));
        t.clock->advance(1000);
        if (penalty) {
            // The command reaches the server through a socket, so its arrival is polled for. Its
            // data is the viewer's id as a string, not as a number.
            QTRY_COMPARE(t.sent().count("HEIMAI"), 1);
            QCOMPARE(t.server->received().last().message.value("data"), QJsonValue("10001"));
            QVERIFY(!shown(t.c().btnEndFayan));
            QVERIFY(!t.room->actiontimer->running());
            // Five more seconds on the clock must not send a second HEIMAI: the penalty ends the
            // turn and stops the timer, so it can fall only once per turn.
            t.clock->advance(5000);
            QCOMPARE(t.sentSoFar().count("HEIMAI"), 1);
        } else {
            QCOMPARE(t.c().txtTimer->text(), QStringLiteral("60"));
            QVERIFY(t.room->actiontimer->running());
            QVERIFY(!t.sentSoFar().contains("HEIMAI"));
        }
    }

    // The same button sends a different command for each phase. For last words (status 7) the seat
    // in YiYanUser decides: "3" is the viewer's seat and sends YIYANEND, "7" is another seat and
    // sends nothing.
    void endButton_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("yiyan");
        QTest::addColumn<QString>("command");
        QTest::newRow("own speech") << 2 << 3 << "" << "FAYANEND";
        QTest::newRow("own last words") << 2 << 7 << "3" << "YIYANEND";
        QTest::newRow("microphone test") << 0 << 0 << "" << "TESTVIDEOEND";
        QTest::newRow("someone else's last words") << 2 << 7 << "7" << "";
    }
    void endButton()
    {
        QFETCH(int, step);
        QFETCH(int, status);
        QFETCH(QString, yiyan);
        QFETCH(QString, command);
        Table t;
        // The speaker argument stays 3, the viewer's seat, in all rows. In the last row the viewer
        // is therefore still the named speaker, and a handler that looked at the speaker alone
        // during last words would wrongly send a command.
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(viewerId, 3, 5), "月下独行")}, step, status, 3),
                        {{"YiYanUser", yiyan}}));
        t.room->turn().StartTimer(50);
        // Shown by hand, so that the click tests the handler's own check of the phase and does not
        // depend on whether the screen would have offered the button.
        t.c().btnEndFayan->show();
        QTest::mouseClick(t.c().btnEndFayan, Qt::LeftButton);
        if (command.isEmpty()) {
            QCOMPARE(t.sentSoFar(), QStringList{});
            QVERIFY(shown(t.c().btnEndFayan));
            return;
        }
        QCOMPARE(t.sentSoFar(), QStringList{command});
        QVERIFY(!shown(t.c().btnEndFayan));
        // With step 0 there is no game turn to end, so the microphone test row checks the command
        // and the button but leaves the state of the timer open.
        if (step > 0)
            QVERIFY(!t.room->actiontimer->running());
    }

    // An empty alert means the reveal is allowed. The night row uses the wolf's identity 1, so it
    // is the phase that refuses it; the seer row has the right phase and is refused for identity
    // 2.
    void selfReveal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("identity");
        QTest::addColumn<QString>("alert");
        QTest::newRow("night") << 1 << 1 << "只有玩家发言或者遗言时可以自曝！";
        QTest::newRow("seer speaking") << 3 << 2 << "只有活着的狼人可以自曝！";
        QTest::newRow("wolf speaking") << 3 << 1 << "";
    }
    void selfReveal()
    {
        QFETCH(int, status);
        QFETCH(int, identity);
        QFETCH(QString, alert);
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(viewerId, 3, identity), "月下独行")}, 2, status, 3)));
        t.c().btnZiBao->show();
        QTest::mouseClick(t.c().btnZiBao, Qt::LeftButton);
        // A refusal comes before the confirmation: the player gets the alert and is never asked
        // the question.
        if (!alert.isEmpty()) {
            QCOMPARE(t.prompts.alerts.last(), alert);
            QVERIFY(t.prompts.questions.isEmpty());
            return;
        }
        // The prompts of the fixture record the question and the test gives no answer of its own,
        // so ZIBAO following it shows that the recorded question counts as confirmed.
        QCOMPARE(t.prompts.questions, QStringList{"自曝将终端玩家发言，并直接进入天黑，确定要自曝吗？"});
        QTRY_COMPARE(t.sent(), QStringList{"ZIBAO"});
    }

    // Checks that sub-panels replace one another: opening "gift" hides the notebook and changes
    // the title. The outer group stays up until its close button is clicked.
    void sidePanelShowsOneSubPanelByKey()
    {
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(viewerId, 3), "月下独行")})));
        RoomPanelHandlers& panels = t.room->panels();
        QTest::mouseClick(t.c().btnJiShiBen, Qt::LeftButton);
        QVERIFY(shown(t.c().groupmianban));
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("记事本"));
        QVERIFY(shown(t.c().jishiben));
        panels.ShowMianBan("gift");
        QVERIFY(!shown(t.c().jishiben));
        QVERIFY(shown(t.c().comgift));
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("赠送玩家礼物"));
        // An unknown key hides the sub-panel that was open but leaves the title as it was, so the
        // title alone does not tell which sub-panel is showing.
        panels.ShowMianBan("nothing");
        for (QWidget* sub : t.c().subPanels())
            QVERIFY(!shown(sub));
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("赠送玩家礼物"));
        QTest::mouseClick(t.c().btnmianbanclose, Qt::LeftButton);
        QVERIFY(!shown(t.c().groupmianban));
        // The public record: the channel's lines as plain text.
        t.room->AddMessage("<font color=\"#ff0000\">红色</font>");
        // The double-click is aimed at the viewport, because a scrolling text widget receives its
        // mouse events there, and it is sent only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        QTest::mouseDClick(t.c().txtpmessage->viewport(), Qt::LeftButton);
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("公共频道记录"));
        QVERIFY(t.c().txtjilu->toPlainText().startsWith(QStringLiteral("红色\n")));
    }

    // The first line is given while the team tab is selected and must not be sent. Both calls
    // share one list of sent commands, so a single PUBLICMESSAGE carrying the second text proves
    // that the first stayed back.
    void notebookLineOnlyOnThePublicTab()
    {
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(viewerId, 3), "月下独行")})));
        t.c().selectTab(1);
        t.room->panels().btntuandui_clickHandler();
        t.room->panels().SendJSBToPublic("记下了");
        t.c().selectTab(0);
        t.room->panels().btngonggong_clickHandler();
        t.room->panels().SendJSBToPublic("公开");
        QTRY_COMPARE(t.sent(), QStringList{"PUBLICMESSAGE"});
        QCOMPARE(t.server->received().last().message.value("data").toString(), QStringLiteral("公开"));
    }

    void textSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("640x960") << 640 << 960;
        QTest::newRow("750x1334") << 750 << 1334;
        QTest::newRow("1280x1920") << 1280 << 1920;
        QTest::newRow("1440x2160") << 1440 << 2160;
    }
    void textSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        Table t;
        // The client size has to be set before the three GetHeight() calls and before entering,
        // since the expected pixels and the screen's own sizes must come from the same scale.
        Size::setClient(width, height);
        const int normal = Size::GetHeight(24);
        const int smallest = Size::GetHeight(RoomPanelHandlers::MinZiTi);
        const int largest = Size::GetHeight(RoomPanelHandlers::MaxZiTi);
        QVERIFY(t.enter(snapshot(QJsonArray{})));
        QCOMPARE(t.c().txtpmessage->fontSize(), normal);
        QCOMPARE(t.c().txtTeam->fontSize(), normal);
        // One tap, one pixel, both ways, on every window size.
        QTest::mouseClick(t.c().btnFangDa, Qt::LeftButton);
        QCOMPARE(t.c().txtpmessage->fontSize(), normal + 1);
        QTest::mouseClick(t.c().btnSuoXiao, Qt::LeftButton);
        QTest::mouseClick(t.c().btnSuoXiao, Qt::LeftButton);
        // One step up and two down leave normal - 1. The stored value is in pixels of the current
        // window, not in design units, which is why it is compared with the scaled numbers.
        QCOMPARE(GlobalObject::GlobalSO()->value("ZiTi").toInt(), normal - 1);
        // Bounded in design units: the logs stay readable.
        for (int i = 0; i < normal; ++i)
            QTest::mouseClick(t.c().btnSuoXiao, Qt::LeftButton);
        QCOMPARE(t.c().txtpqlmessage->fontSize(), smallest);
        QCOMPARE(GlobalObject::GlobalSO()->value("ZiTi").toInt(), smallest);
        // From the smallest size, twice the largest number of taps is more than enough to hit the
        // upper bound. The single tap down afterwards must take effect at once: taps beyond the
        // bound are not counted up.
        for (int i = 0; i < 2 * largest; ++i)
            QTest::mouseClick(t.c().btnFangDa, Qt::LeftButton);
        QCOMPARE(t.c().txtpmessage->fontSize(), largest);
        QTest::mouseClick(t.c().btnSuoXiao, Qt::LeftButton);
        QCOMPARE(t.c().txtpmessage->fontSize(), largest - 1);
        // The next room entry applies the stored size unchanged.
        t.room->Dispose();
        // An unrelated size is put on the log while the room is closed, so the match after Show()
        // has to come from the stored value and not from what the widget still held.
        t.c().txtpmessage->setFontSize(30);
        t.room->Show(roomFor(*t.server));
        QCOMPARE(t.c().txtpmessage->fontSize(), largest - 1);
        QCOMPARE(t.c().txtTeam->fontSize(), largest - 1);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// class, for its slots to be found.
QTEST_MAIN(tst_RoomTurn)
#include "tst_RoomTurn.moc"
