// The room screen as a player sees it: the ring of seats inside the screen at two phone sizes,
// the button bar closing ranks, the floating places, and the rendered table.
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include "RoomScreenFixture.h"
#include "app/AppStyle.h"
#include "app/Size.h"
#include "platform/SwipeRow.h"
#include "room/RoomPanelHandlers.h"

using namespace RoomScreenFixture;

namespace {

QRect onScreen(QWidget* w, QWidget* screen) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); }

QJsonObject runningGame()
{
    QJsonArray users;
    const QStringList names = {"房主大人", "小白", "<b>阿狼</b>", "月下独行", "老猎人", "女巫", "守夜人", "白痴",
                               "丘比特",   "村民甲", "村民乙", "预言家", "村民丙", "村民丁", "狼王", "小狼", "Momo", "阿飞"};
    for (int n = 1; n <= 18; ++n) {
        const int id = n == 4 ? viewerId : 20000 + n;
        QJsonObject record = named(seat(id, n, n == 4 ? 1 : 5, n != 9 && n != 13), names[n - 1], n % 3 != 0,
                                   n % 4 == 0 ? "2" : "0");
        record["IsMaster"] = n == 1;
        record["JingZhang"] = n == 6;
        record["TuoGuan"] = n == 11;
        users.append(record);
    }
    return snapshot(users, 2, 3, 7);
}

} // namespace

class tst_RoomLayout : public QObject {
    Q_OBJECT

private slots:
    // The pictures below show the screen as the program draws it: its font and style rules.
    void initTestCase() { QVERIFY(AppStyle::install()); }

    void ringFitsTheScreen_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("640x960") << 640 << 960;
        QTest::newRow("750x1334") << 750 << 1334;
        QTest::newRow("1080x1920") << 1080 << 1920;
    }
    void ringFitsTheScreen()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        Table t;
        Size::setClient(width, height);
        t.room = std::make_unique<roomphone>();
        t.prompts.install(*t.room);
        t.room->resize(width, height);
        QVERIFY(t.enter(runningGame()));
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        QApplication::processEvents();
        const QRect screen(0, 0, width, height);
        const QRect bar = onScreen(t.c()._roomphone_Group6, t.room.get());
        QList<QRect> tiles;
        for (int n = 1; n <= 18; ++n) {
            const QRect tile = onScreen(t.seat(n), t.room.get());
            QVERIFY2(screen.contains(tile), qPrintable(QStringLiteral("seat %1 at %2,%3").arg(n).arg(tile.x()).arg(tile.y())));
            QVERIFY2(!tile.intersects(bar), qPrintable(QStringLiteral("seat %1 under the bar").arg(n)));
            for (int other = 0; other < tiles.size(); ++other)
                QVERIFY2(!tile.intersects(tiles[other]), qPrintable(QStringLiteral("seats %1 and %2").arg(n).arg(other + 1)));
            tiles << tile;
        }
        // Clockwise from the top left.
        QVERIFY(tiles[0].left() < tiles[4].left() && tiles[0].top() == tiles[4].top());
        QVERIFY(tiles[5].top() < tiles[8].top() && tiles[5].left() > tiles[17].left());
        QVERIFY(tiles[9].left() > tiles[13].left() && tiles[9].top() > tiles[8].top());
        QVERIFY(tiles[14].top() > tiles[17].top());
        // The information bar lies between the top row and the middle band, the centre between the columns.
        const QRect info = onScreen(t.c()._roomphone_Group2, t.room.get());
        QVERIFY(info.top() >= tiles[0].bottom() && info.bottom() <= tiles[17].top());
        const QRect logs = onScreen(t.c().txtpmessage, t.room.get());
        QVERIFY(logs.left() > tiles[17].right() && logs.right() < tiles[5].left());
        QCOMPARE(t.c().btnReady->height(), Size::GetHeight(59));
        const QImage shot = t.room->grab().toImage();
        QVERIFY(shot.save(QDir::temp().filePath(QStringLiteral("quorvel-room-%1x%2.png").arg(width).arg(height))));
        // The side panel covers the table above the button bar, which stays usable.
        t.room->panels().ShowMianBan(QStringLiteral("shimai"));
        QApplication::processEvents();
        const QRect panel = onScreen(t.c().groupmianban, t.room.get());
        QVERIFY(!panel.intersects(bar));
        QCOMPARE(panel.left(), 5);
        QVERIFY(t.c().micset->isVisible());
        QVERIFY(t.room->grab().save(QDir::temp().filePath(QStringLiteral("quorvel-room-panel-%1x%2.png").arg(width).arg(height))));
    }

    void hiddenBarButtonsLeaveNoGap()
    {
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(20001, 1), "甲")})));
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        QApplication::processEvents();
        RoomControls& c = t.c();
        QVERIFY(shown(c.btnReady));
        QVERIFY(!shown(c.btnStart) && !shown(c.btnQiLi));
        // btnStart, hidden from the start, takes no room: btnHall follows btnReady at the bar's gap.
        QCOMPARE(c.btnHall->x(), c.btnReady->x() + c.btnReady->width() + 5);
        const int hall = c.btnHall->x();
        const int refresh = c.btnReresh->x();
        c.btnReady->hide();
        QApplication::processEvents();
        QCOMPARE(c.btnHall->x(), hall - c.btnReady->width() - 5);
        QCOMPARE(c.btnReresh->x(), refresh - c.btnReady->width() - 5);
        c.btnReady->show();
        QApplication::processEvents();
        QCOMPARE(c.btnHall->x(), hall);
        // The hall button keeps its place even when hidden.
        const int notebook = c.btnJiShiBen->x();
        c.btnHall->hide();
        QApplication::processEvents();
        QCOMPARE(c.btnJiShiBen->x(), notebook);
        // All seventeen together are wider than the screen: the row scrolls.
        for (QWidget* b : c.barRow->findChildren<SkinButton*>())
            b->show();
        QApplication::processEvents();
        QVERIFY(c.barRow->width() > t.room->width());
        QVERIFY(c.barScroller->horizontalScrollBar()->maximum() > 0);
    }

    // Seventeen buttons are wider than the screen: a mouse's vertical wheel and a drag each bring
    // the last one into view, a drag that starts on a button does not tap it, and the edges say
    // where more buttons lie.
    void barScrollsByWheelAndDrag_data()
    {
        QTest::addColumn<bool>("byWheel");
        QTest::newRow("wheel") << true;
        QTest::newRow("drag") << false;
    }
    void barScrollsByWheelAndDrag()
    {
        QFETCH(bool, byWheel);
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(20001, 1), "甲")})));
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        RoomControls& c = t.c();
        for (QWidget* b : c.barRow->findChildren<SkinButton*>())
            b->show();
        QApplication::processEvents();
        const QRect bar = onScreen(c.barScroller->viewport(), t.room.get());
        const auto inView = [&](QWidget* w) { return bar.contains(onScreen(w, t.room.get())); };
        const auto cueAt = [&](int x) {
            QWidget* at = t.room->childAt(x, bar.center().y());
            return at ? at->objectName() : QString();
        };
        QVERIFY(!inView(c.btnSuoXiao));
        QCOMPARE(cueAt(bar.right() - 2), QStringLiteral("moreRight"));
        QVERIFY(cueAt(bar.left() + 2) != QStringLiteral("moreLeft"));

        QSignalSpy systemTaps(c.btnyou, &QAbstractButton::clicked);
        if (byWheel) {
            for (int notch = 0; notch < 20 && !inView(c.btnSuoXiao); ++notch) {
                QWheelEvent wheel(QPointF(10, 10), c.btnHall->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(c.btnHall, &wheel);
            }
        } else {
            // A finger put down on "系统功能" and pulled to the left, across the screen.
            const QPointF from(20, 20);
            const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
                QMouseEvent e(type, at, c.btnyou->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
                QApplication::sendEvent(c.btnyou, &e);
            };
            send(QEvent::MouseButtonPress, from, Qt::LeftButton);
            for (int dx = 0; dx <= 1500; dx += 50)
                send(QEvent::MouseMove, from - QPointF(dx, 0), Qt::LeftButton);
            send(QEvent::MouseButtonRelease, from - QPointF(1500, 0), Qt::NoButton);
        }
        QApplication::processEvents();
        QVERIFY(inView(c.btnSuoXiao));
        QCOMPARE(systemTaps.count(), 0);
        QVERIFY(!c.btnyou->isDown());
        QCOMPARE(cueAt(bar.left() + 2), QStringLiteral("moreLeft"));
        QVERIFY(cueAt(bar.right() - 2) != QStringLiteral("moreRight"));
        QVERIFY(t.room->grab().save(QDir::temp().filePath(QStringLiteral("quorvel-room-bar-scrolled.png"))));

        // A tap on the button brought into view works.
        const int size = c.txtpmessage->fontSize();
        const QPoint centre = c.btnSuoXiao->mapTo(t.room.get(), c.btnSuoXiao->rect().center());
        QCOMPARE(t.room->childAt(centre), static_cast<QWidget*>(c.btnSuoXiao));
        QTest::mouseClick(c.btnSuoXiao, Qt::LeftButton);
        QCOMPARE(c.txtpmessage->fontSize(), size - 1);
    }

    // The logs are transparent: a lovers' line must not show through the public log before any
    // tab was tapped.
    void onlyTheSelectedLogShows()
    {
        Table t;
        QVERIFY(t.enter(snapshot(QJsonArray{named(seat(20001, 1), "甲")})));
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        t.room->publicLog()->clear();
        t.room->loversLog()->add(QStringLiteral("<font color='#00ff00'>████████████ 情侣频道 ████████████</font>"));
        QApplication::processEvents();
        const auto greenPixels = [&] {
            const QImage logs = t.c().txtpmessage->parentWidget()->grab().toImage();
            int green = 0;
            for (int y = 0; y < logs.height(); y += 2)
                for (int x = 0; x < logs.width(); x += 2) {
                    const QColor p = logs.pixelColor(x, y);
                    green += p.green() > 200 && p.red() < 80 && p.blue() < 80;
                }
            return green;
        };
        QCOMPARE(greenPixels(), 0);
        // Its own tab shows it.
        t.c().selectTab(2);
        t.room->panels().btnqinglv_clickHandler();
        QApplication::processEvents();
        QVERIFY(greenPixels() > 0);
    }

    // The information bar's texts sit on its middle line; a long nickname on a tile ends in "…"
    // inside the tile, right of the seat badge.
    void infoBarAndNicknames()
    {
        Table t;
        QJsonArray users{named(seat(20001, 1), "一个非常非常长的昵称用来测试省略"), named(seat(viewerId, 2, 2), "短")};
        QVERIFY(t.enter(snapshot(users, 2, 3, 1)));
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        RoomControls& c = t.c();
        c.txtRoomName->setText(QStringLiteral("测试房间"));
        c.txtTimer->setText(QStringLiteral("58"));
        c.txtTimer->show();
        c.btnYes->show();
        c.btnNo->show();
        QApplication::processEvents();
        const QRect bar = onScreen(c._roomphone_Group2, t.room.get());
        const int middle = bar.center().y();
        for (QWidget* text : std::initializer_list<QWidget*>{c.txtRoomName, c.txtTimer, c.lbIdentity})
            QVERIFY2(std::abs(onScreen(text, t.room.get()).center().y() - middle) <= 2, qPrintable(text->objectName()));
        // Everything the bar holds at its fullest fits side by side, the role caption included.
        QWidget* caption = c._roomphone_Group2->findChild<QWidget*>("_roomphone_MyLabel3");
        const QList<QWidget*> row{c.txtRoomName, c.btnYes, c.btnNo, c.txtTimer, caption, c.lbIdentity};
        for (int i = 0; i < row.size(); ++i) {
            const QRect place = onScreen(row[i], t.room.get());
            QVERIFY2(bar.contains(place), qPrintable(row[i]->objectName()));
            for (int j = i + 1; j < row.size(); ++j)
                QVERIFY2(!place.intersects(onScreen(row[j], t.room.get())),
                         qPrintable(row[i]->objectName() + " and " + row[j]->objectName()));
        }
        QVERIFY(caption->width() >= static_cast<TextLabel*>(caption)->textFitSize().width());
        QCOMPARE(c.txtTimer->width(), Size::GetHeight(40));

        RoomUser_ShuPing* tile = t.seat(1);
        QVERIFY(tile->txtnick->isTruncated());
        QVERIFY(tile->txtnick->shownText().endsWith(QChar(0x2026)));
        QVERIFY(tile->txtnick->shownText().startsWith(QStringLiteral("一个")));
        QCOMPARE(tile->txtnick->text(), QStringLiteral("一个非常非常长的昵称用来测试省略"));
        QCOMPARE(tile->txtnick->x(), Size::GetWidth(28));
        QVERIFY(tile->rect().contains(tile->txtnick->geometry()));
        QVERIFY(!t.seat(2)->txtnick->isTruncated());
        QCOMPARE(t.seat(2)->txtnick->shownText(), QStringLiteral("短"));
        QVERIFY(t.room->grab().save(QDir::temp().filePath(QStringLiteral("quorvel-room-info-bar.png"))));
    }

    void floatingPlacesFollowTheScreen()
    {
        Table t;
        Size::setClient(750, 1334);
        t.room = std::make_unique<roomphone>();
        t.room->resize(750, 1334);
        t.room->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.room.get()));
        RoomControls& c = t.c();
        QCOMPARE(c.userpanel->geometry(), QRect(146, 234, 458, 866));
        QCOMPARE(c.txtTimer1->y(), 487);
        QCOMPARE(c.txtTimer1->x(), 234);
        QCOMPARE(c.txtTimer1->fontSize(), 108);
        t.room->resize(750, 1200);
        QApplication::processEvents();
        QCOMPARE(c.userpanel->height(), 1200 - Size::GetHeight(400));
        QCOMPARE(c.txtTimer1->y(), 420);
        QCOMPARE(c.groupmianban->geometry(), QRect(5, 5, 740, 1200 - 5 - Size::GetHeight(62)));
    }
};

QTEST_MAIN(tst_RoomLayout)
#include "tst_RoomLayout.moc"
