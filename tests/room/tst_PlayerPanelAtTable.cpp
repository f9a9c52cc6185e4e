// The player panel inside the real room screen: a tap on a seat tile opens it for that player,
// and what the player does in it reaches the table's own operations.
#include "SeatActionsKit.h"
#include "app/MyLabel.h"
#include "app/SmallButton.h"

using namespace SeatActionsKit;

namespace {

// Taps a seat tile where no action button lies (its nickname), as a finger would.
void tapTile(Table& t, int n)
{
    RoomUser_ShuPing* tile = t.seat(n);
    const QPoint at = tile->txtnick->mapTo(tile, tile->txtnick->rect().center());
    QTest::mouseClick(tile, Qt::LeftButton, {}, at);
}

} // namespace

class tst_PlayerPanelAtTable : public QObject {
    Q_OBJECT

private slots:
    void tappedSeatOpensThePanelAndItsVoteReachesTheServer()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN));
        t.deliver("VOTEBEGIN", QJsonValue());
        UserActionPanel_ShuPing* panel = t.c().userpanel;
        QVERIFY(!offered(*t.room, panel->lbnickname));

        tapTile(t, 5);
        QVERIFY(offered(*t.room, panel->lbnickname));
        QCOMPARE(panel->lbnickname->text(), QStringLiteral("玩家5"));
        QCOMPARE(panel->title->text(), QStringLiteral("[5]号位信息"));
        QDir().mkpath(QDir::temp().filePath("quorvel-uikit"));
        t.room->grab().save(QDir::temp().filePath("quorvel-uikit/room-player-panel.png"));
        QVERIFY(offered(*t.room, panel->btnVote));
        QTest::mouseClick(panel->btnVote, Qt::LeftButton, {}, panel->btnVote->rect().center());
        QCOMPARE(dataObject(waitSent(t, "VOTE").first()),
                 (QJsonObject{{"UserID", viewerId}, {"TargetID", 20005}, {"Position", 3}, {"TargetPosition", 5}}));
        // The vote leaves the panel open; its close button shuts it.
        QVERIFY(offered(*t.room, panel->lbnickname));
        QTest::mouseClick(panel->closeButton, Qt::LeftButton, {}, panel->closeButton->rect().center());
        QVERIFY(!offered(*t.room, panel->lbnickname));

        // A tap on a tile's own action button opens nothing.
        QTest::mouseClick(t.seat(7)->btnVote, Qt::LeftButton, {}, t.seat(7)->btnVote->rect().center());
        QVERIFY(!offered(*t.room, panel->lbnickname));
    }

    // The gift button hands the seat record to the table, which closes the panel; the end of the
    // countdown closes it too.
    void giftAndCountdownEndCloseThePanel()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN));
        QStringList gifts;
        t.room->operations().ShowGift = [&](const QJsonObject& user) {
            gifts << user.value("User").toObject().value("NickName").toString();
            t.room->operations().hidePlayerPanel();
        };
        UserActionPanel_ShuPing* panel = t.c().userpanel;
        tapTile(t, 8);
        QVERIFY(offered(*t.room, panel->btnSendGift));
        QTest::mouseClick(panel->btnSendGift, Qt::LeftButton, {}, panel->btnSendGift->rect().center());
        QCOMPARE(gifts, QStringList{"玩家8"});
        QVERIFY(!offered(*t.room, panel->lbnickname));

        t.deliver("VOTEBEGIN", QJsonValue());
        tapTile(t, 8);
        QVERIFY(offered(*t.room, panel->btnVote));
        t.clock->advance(20000);
        QVERIFY(!offered(*t.room, panel->lbnickname));
    }

    // The panel's refusals and questions open in the table's own boxes, where the screen's
    // prompts record them, and the panel stays open on the player.
    void panelBoxesAreTheTables()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5, false), 2, RoomCodes::STATE_FAYAN));
        t.deliver("VOTEBEGIN", QJsonValue());
        UserActionPanel_ShuPing* panel = t.c().userpanel;
        tapTile(t, 5);
        QVERIFY(offered(*t.room, panel->btnVote));
        QTest::mouseClick(panel->btnVote, Qt::LeftButton, {}, panel->btnVote->rect().center());
        QCOMPARE(t.prompts.alerts, QStringList{"出局玩家不能成为操作对象"});
        QVERIFY(offered(*t.room, panel->lbnickname));

        t.prompts.answer = false;
        QVERIFY(offered(*t.room, panel->friendButton));
        QTest::mouseClick(panel->friendButton, Qt::LeftButton, {}, panel->friendButton->rect().center());
        QCOMPARE(t.prompts.questions, QStringList{"确定要发送好友申请吗？"});
        QCOMPARE(t.prompts.titles, QStringList{"提示"});
        QCOMPARE(t.prompts.alerts.size(), 1);
        QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
    }
};

QTEST_MAIN(tst_PlayerPanelAtTable)
#include "tst_PlayerPanelAtTable.moc"
