// The one-off choices through the seats (support, master, the thief's card), the viewer's role
// marks, the special buttons' rules on a tile, and taps that come too late for their seat.
#include <QLabel>

#include "SeatActionsKit.h"
#include "app/User.h"
#include "room/RoomPanelHandlers.h"

using namespace SeatActionsKit;

class tst_RoomSelections : public QObject {
    Q_OBJECT

private slots:
    void supportAndMaster_data()
    {
        QTest::addColumn<int>("identity");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("hunLeft");
        QTest::addColumn<bool>("zhuLeft");
        QTest::newRow("mixed-blood") << 10 << "您选择了支持[5]号玩家" << false << true;
        QTest::newRow("servant") << 21 << "您选择了[5]号玩家做自己的主人" << true << false;
        QTest::newRow("wild child") << 34 << "您选择了[5]号玩家做自己的主人" << true << false;
        QTest::newRow("anyone else only sends") << 5 << "" << true << true;
    }
    void supportAndMaster()
    {
        QFETCH(int, identity);
        QFETCH(QString, line);
        QFETCH(bool, hunLeft);
        QFETCH(bool, zhuLeft);
        Table t;
        QVERIFY(sitDown(t, twelve(identity), 1, RoomCodes::STATE_ACTION));
        t.room->operations().ShowAllHun();
        t.room->operations().ShowAllZhu();
        // Never on one's own seat, never on a player out of the game.
        QVERIFY(!offered(*t.room, t.seat(3)->btnHun) && !offered(*t.room, t.seat(3)->btnZhu));
        QVERIFY(!offered(*t.room, t.seat(6)->btnHun));
        QTest::mouseClick(t.seat(5)->btnZhu, Qt::LeftButton);
        QCOMPARE(waitSent(t, "ZHICHI").first().value("data"), QJsonValue(20005));
        if (!line.isEmpty()) {
            QCOMPARE(t.room->publicLog()->lines().first(), line);
            QCOMPARE(t.room->teamLog()->lines().first(), QStringLiteral("<font color=\"#ffff00\">%1</font>").arg(line));
        }
        QCOMPARE(offered(*t.room, t.seat(7)->btnHun), hunLeft);
        QCOMPARE(offered(*t.room, t.seat(7)->btnZhu), zhuLeft);
    }

    void thiefsCard()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(11), 1, RoomCodes::STATE_ACTION));
        t.room->panels().ShowMianBan("daozei");
        t.room->seatActions().selections().DoSelectShenFen(2);
        QVERIFY(t.c().groupmianban->isHidden());
        QCOMPARE(dataObject(waitSent(t, "SELECTSF").first()), (QJsonObject{{"UserID", "10001"}, {"SF", 2}}));
    }

    void roleMarks()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 2, RoomCodes::STATE_FAYAN));
        RoomSelectionHandlers& s = t.room->seatActions().selections();
        s.BiaoZhuShenFen(3 + 1, 1);
        s.BiaoZhuShenFen(4, 2);
        QCOMPARE(t.seat(4)->imgIdentity->property("identity").toInt(), 2);
        t.room->RefreshRoomUsers(); // the latest mark wins on a redraw
        QCOMPARE(t.seat(4)->imgIdentity->property("identity").toInt(), 2);
        s.BiaoZhuShenFen(4, 0);
        QVERIFY(t.room->state().BiaoZhuArray.isEmpty());
        QVERIFY(t.seat(4)->imgIdentity->isHidden());
        s.BiaoZhuShenFen(40, 1); // no such seat: kept, shown nowhere
        QCOMPARE(t.room->state().BiaoZhuArray.size(), 1);
    }

    void sheriffButtonByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("seats");
        QTest::newRow("everyone") << 0 << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("women") << 1 << QStringList{"2", "4"};
        QTest::newRow("men") << 2 << QStringList{"1", "3", "5"};
        QTest::newRow("unknown mode leaves them") << 7 << QStringList{"1", "2", "3", "4", "5"};
    }
    void sheriffButtonByMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, seats);
        Table t;
        QVERIFY(sitDown(t, twelve(5, true, true), 2, RoomCodes::STATE_JINGZHANG));
        RoomSelectionHandlers& s = t.room->seatActions().selections();
        s.ShowAllJing(0);
        s.ShowAllJing(mode);
        QStringList shown;
        for (int n = 1; n <= 5; ++n) {
            if (offered(*t.room, t.seat(n)->btnJing))
                shown << QString::number(n);
        }
        QCOMPARE(shown, seats);
    }

    void lateAnswerOnAnEmptiedSeatDoesNothing()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(4), 2, RoomCodes::STATE_ACTION));
        std::function<void(bool)> pending;
        RoomPrompts prompts;
        prompts.alert = [](const QString&) {};
        prompts.ask = [&](const QString&, const QString&, std::function<void(bool)> answered) { pending = answered; };
        t.room->setPrompts(prompts);
        QTest::mouseClick(t.seat(5)->btnDu, Qt::LeftButton);
        QVERIFY(pending);
        t.seat(5)->Hide(2); // the player left before the answer
        pending(true);
        QCOMPARE(t.sentSoFar(), QStringList{});
        QVERIFY(!t.room->state().hadduren);
        // A tap on a button left on an empty seat reaches nobody either.
        t.seat(5)->btnZhu->show();
        QTest::mouseClick(t.seat(5)->btnZhu, Qt::LeftButton);
        QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
    }

    void tableWithSeatButtonsPicture()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(4), 2, RoomCodes::STATE_ACTION));
        // The seats are drawn, and decide their buttons, once the turn is over: the picture a
        // player sees.
        QVERIFY(turnEnded(*t.room));
        const QImage picture = t.room->grab().toImage();
        const QString path = QDir::temp().filePath("quorvel-witch-night.png");
        QVERIFY(picture.save(path));
        // The poison button on seat 5 is drawn where a player would tap it.
        const QPoint centre = t.seat(5)->btnDu->mapTo(t.room.get(), t.seat(5)->btnDu->rect().center());
        QVERIFY(offered(*t.room, t.seat(5)->btnDu));
        QVERIFY(picture.pixelColor(centre) != picture.pixelColor(t.seat(6)->mapTo(t.room.get(), t.seat(5)->btnDu->geometry().center())));
    }
};

QTEST_MAIN(tst_RoomSelections)
#include "tst_RoomSelections.moc"
