// The room's boxes as the player meets them, in the application's own boxes (one of a kind on
// show): a question or notice told again in the box on show comes on top of any box opened since
// and fits its new text as a new box would, so what the player sees is what his tap answers; and
// the room's questions close when he leaves it.
#include <QPointer>
#include <QSignalSpy>

#include "RoomScreenFixture.h"
#include "app/AlertShow.h"
#include "room/RoomPrompts.h"
#include "skins/SkinButton.h"

using namespace RoomScreenFixture;

namespace {

// A waiting table where the viewer is the host on seat 1, with two more players.
QJsonObject hostTable()
{
    QJsonObject host = named(seat(viewerId, 1), "月下独行");
    host.insert("IsMaster", true);
    return snapshot(QJsonArray{host, named(seat(20002, 2), "玩家2"), named(seat(20003, 3), "玩家3")});
}

// The open box that shows `message`, once it does.
AlertShow* boxShowing(QWidget& window, const QString& message)
{
    AlertShow* found = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        for (AlertShow* box : window.findChildren<AlertShow*>()) {
            if (box->isOpen() && box->message() == message)
                found = box;
        }
        return found != nullptr;
    });
    return shown ? found : nullptr;
}

// A finger on the window where `w` is drawn: whatever lies on top there takes the tap.
void tapWhere(QWidget& window, QWidget* w)
{
    const QPoint at = w->mapTo(&window, w->rect().center());
    QWidget* top = window.childAt(at);
    QTest::mouseClick(top ? top : &window, Qt::LeftButton, {}, top ? top->mapFrom(&window, at) : at);
}

struct ShownTable : Table {
    ShownTable()
    {
        room->setPrompts(RoomPrompts::standard());
        ready = enter(hostTable());
        c().btnStart->show();
        room->show();
        ready = ready && QTest::qWaitForWindowExposed(room.get());
    }
    QWidget& window() { return *room->window(); }
    bool ready = false;
};

} // namespace

class tst_RoomQuestions : public QObject {
    Q_OBJECT

private slots:
    // 刷新 left unanswered, then 开始, whose box opens over it, then 大厅: the hall question is
    // asked in the refresh question's box, which must come over the start question, or the
    // player's 是 lands on the start box and the game starts instead of him leaving.
    void aQuestionAskedAgainComesOverTheBoxesOpenedSince()
    {
        ShownTable t;
        QVERIFY(t.ready);
        QTest::mouseClick(t.c().btnReresh, Qt::LeftButton);
        QTest::mouseClick(t.c().btnStart, Qt::LeftButton);
        QTest::mouseClick(t.c().btnHall, Qt::LeftButton);
        AlertShow* hall = boxShowing(t.window(), QStringLiteral("确定要返回大厅吗?"));
        QVERIFY(hall);
        QVERIFY(onTop(t.window(), hall->alertOk()));
        QSignalSpy left(t.room.get(), &roomphone::hallRequested);
        tapWhere(t.window(), hall->alertOk());
        QCOMPARE(left.size(), 1);
        QCOMPARE(t.sentSoFar(), QStringList{"CLOSE"});
    }

    // A question asked in the box of an earlier one is laid out as in a box of its own: all of its
    // text shows, and its 是 is where a new box would have it, not where the earlier text put it.
    void aQuestionAskedAgainFitsItsText_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("later");
        const QString oneLine = QStringLiteral("确定要刷新房间信息吗？");
        const QString threeLines = QStringLiteral("如果坐下的超过半数的玩家都点击了此按钮，房主将被踢出房间，确定要踢出房主吗？");
        QTest::newRow("longer") << oneLine << threeLines;
        QTest::newRow("shorter") << threeLines << oneLine;
    }
    void aQuestionAskedAgainFitsItsText()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, later);
        ShownTable t;
        QVERIFY(t.ready);
        const auto ask = [&t](const QString& message) { t.room->prompts().ask(message, QStringLiteral("提示"), {}); };
        ask(later);
        const QPointer<AlertShow> alone = boxShowing(t.window(), later);
        QVERIFY(alone);
        const QRect aloneBox = alone->geometry();
        const QRect aloneYes(alone->alertOk()->mapTo(&t.window(), QPoint(0, 0)), alone->alertOk()->size());
        tapWhere(t.window(), alone->alertOk());
        QVERIFY(!alone || !alone->isOpen());

        ask(earlier);
        QVERIFY(boxShowing(t.window(), earlier));
        ask(later);
        AlertShow* again = boxShowing(t.window(), later);
        QVERIFY(again);
        QCOMPARE(again->txt()->shownText(), later);
        QVERIFY(again->txt()->height() >= again->txt()->textFieldSize().height());
        QCOMPARE(again->geometry(), aloneBox);
        QCOMPARE(QRect(again->alertOk()->mapTo(&t.window(), QPoint(0, 0)), again->alertOk()->size()), aloneYes);
    }

    // Leaving the room closes its questions, not its notices: the host's start question answered
    // after he left would start a game in the next room he entered.
    void leavingTheRoomClosesItsQuestions()
    {
        ShownTable t;
        QVERIFY(t.ready);
        t.room->prompts().alert(QStringLiteral("赠送成功！"));
        const QPointer<AlertShow> notice = boxShowing(t.window(), QStringLiteral("赠送成功！"));
        QTest::mouseClick(t.c().btnStart, Qt::LeftButton);
        const QPointer<AlertShow> start =
            boxShowing(t.window(), QStringLiteral("是否需要禁用“YES”和“NO”按钮？如果不想开始游戏，请点击取消按钮！"));
        QVERIFY(notice && start);
        QTest::mouseClick(t.c().btnHall, Qt::LeftButton);
        AlertShow* hall = boxShowing(t.window(), QStringLiteral("确定要返回大厅吗?"));
        QVERIFY(hall);
        QSignalSpy left(t.room.get(), &roomphone::hallRequested);
        tapWhere(t.window(), hall->alertOk());
        QCOMPARE(left.size(), 1);
        QVERIFY(!start || !start->isOpen());
        QVERIFY(notice && notice->isOpen());
        QCOMPARE(t.sentSoFar(), QStringList{"CLOSE"});
    }

    // A notice that joins the notice box on show comes over a question opened since: the
    // player reads the newest notice, and its 确认 is the one under his finger.
    void aNoticeJoinedComesOverTheBoxesOpenedSince()
    {
        ShownTable t;
        QVERIFY(t.ready);
        t.room->prompts().alert(QStringLiteral("金币不足，礼物赠送失败！"));
        QTest::mouseClick(t.c().btnReresh, Qt::LeftButton);
        AlertShow* refresh = boxShowing(t.window(), QStringLiteral("确定要刷新房间信息吗？"));
        QVERIFY(refresh);
        t.room->prompts().alert(QStringLiteral("赠送成功！"));
        const QPointer<AlertShow> notice = boxShowing(t.window(), QStringLiteral("金币不足，礼物赠送失败！\n赠送成功！"));
        QVERIFY(notice);
        QVERIFY(onTop(t.window(), notice->alertOk()));
        tapWhere(t.window(), notice->alertOk());
        QVERIFY(!notice || !notice->isOpen());
        QVERIFY(refresh->isOpen());
    }
};

QTEST_MAIN(tst_RoomQuestions)
#include "tst_RoomQuestions.moc"
