// The two list skins: one column of rows 10 pixels apart, or tiles; no look of their own.
#include <QSignalSpy>
#include <QTest>

#include "skins/Skin.h"
#include "skins/SkinList.h"
#include "skins/TextLabel.h"
#include "SkinTestKit.h"

using SkinTestKit::save;
using SkinTestKit::useScreen;

namespace {

// A room row as a screen would draw it: a fixed-height coloured bar.
QWidget* roomRow(const QVariant& item, QWidget* parent)
{
    auto* row = new QWidget(parent);
    // Only the height is set here; the width is left for the list to give.
    row->setMinimumHeight(60);
    row->setStyleSheet(QStringLiteral("background: #604020;"));
    auto* label = new TextLabel(row, 22);
    label->setText(item.toMap().value(QStringLiteral("label")).toString());
    label->move(10, 15);
    return row;
}

// A tile of fixed size that ignores its item, so positions in the tests depend on the gaps alone.
QWidget* tile(const QVariant&, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    cell->setFixedSize(100, 120);
    cell->setStyleSheet(QStringLiteral("background: #3060a0;"));
    return cell;
}

// Values count from 1 while rows count from 0, so row 1 carries value 2. With n of 0 the list is
// empty.
QVariantList rooms(int n)
{
    QVariantList list;
    for (int i = 1; i <= n; ++i)
        list << QVariantMap{{QStringLiteral("label"), QStringLiteral("房间 %1").arg(i)}, {QStringLiteral("value"), i}};
    return list;
}

} // namespace

class tst_SkinList : public QObject {
    Q_OBJECT

private slots:
    // Resets the grid before each test, as the tile test leaves it set for another screen.
    void init() { useScreen(640, 960); }

    void columnRowsAreTenPixelsApartAndFullWidth()
    {
        QWidget window;
        // The selector names the window, so the background does not spread to the list and its
        // rows.
        window.setStyleSheet(QStringLiteral("QWidget#window { background: #101018; }"));
        window.setObjectName(QStringLiteral("window"));
        window.resize(400, 500);
        auto* list = new SkinList(QStringLiteral("fangjianliebiao"), &window);
        list->setItemRenderer(roomRow);
        list->setDataProvider(rooms(4));
        list->setGeometry(0, 0, 400, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(list->count(), 4);
        for (int i = 0; i < 4; ++i) {
            QWidget* row = list->itemWidget(i);
            // One pixel is kept free on each side, which is also why the rows start at x 1.
            QCOMPARE(row->width(), list->viewport()->width() - 2);
            QCOMPARE(row->x(), 1);
            // bottom() is the last pixel inside the row, hence the extra 1. A 60-pixel row at y 1
            // has bottom 60, so the next starts at 71, and 71 - 60 - 1 = 10.
            if (i > 0)
                QCOMPARE(row->y() - list->itemWidget(i - 1)->geometry().bottom() - 1, 10);
        }
        QCOMPARE(list->itemWidget(0)->y(), 1);
        save(window, QStringLiteral("fangjianliebiao"));
    }

    // Two rows still ask for room for five: 300 for the rows, 40 for four gaps and 2 for the top
    // and bottom pixel, 342 in all. Seven rows exceed that least number and ask for 420 + 60 + 2 =
    // 482.
    void columnAsksForFiveRowsAtLeast()
    {
        SkinList list(QStringLiteral("fangjianliebiao"));
        list.setItemRenderer(roomRow);
        list.setDataProvider(rooms(2));
        QCOMPARE(list.sizeHint().height(), 5 * 60 + 4 * 10 + 2);
        list.setDataProvider(rooms(7));
        QCOMPARE(list.sizeHint().height(), 7 * 60 + 6 * 10 + 2);
    }

    void tapSelectsAndReportsTheRow()
    {
        QWidget window;
        window.resize(400, 500);
        auto* list = new SkinList(QStringLiteral("fangjianliebiao"), &window);
        list->setItemRenderer(roomRow);
        list->setDataProvider(rooms(3));
        list->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicks(list, &SkinList::itemClick);
        // The click goes to the row widget, not the list, so the list has to notice taps on its
        // children.
        QTest::mouseClick(list->itemWidget(1), Qt::LeftButton, {}, QPoint(200, 30));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), 1);
        QCOMPARE(list->selectedIndex(), 1);
        QCOMPARE(list->selectedItem().toMap().value(QStringLiteral("value")).toInt(), 2);
        // A tap on the row's own label counts for the row.
        auto* label = list->itemWidget(2)->findChild<TextLabel*>();
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks.at(1).at(0).toInt(), 2);
        // A drag is not a tap.
        QTest::mousePress(list->itemWidget(0), Qt::LeftButton, {}, QPoint(200, 10));
        // Press and release are 45 pixels apart but both inside the 60-pixel row, so it is the
        // distance, not leaving the row, that rules out a tap.
        QTest::mouseRelease(list->itemWidget(0), Qt::LeftButton, {}, QPoint(200, 55));
        QCOMPARE(clicks.count(), 2);
    }

    void emptyAndDisabledListsDrawNothing()
    {
        QWidget window;
        SkinTestKit::fill(window, QColor(10, 60, 10));
        window.resize(300, 300);
        auto* list = new SkinList(QStringLiteral("fangjianliebiao"), &window);
        list->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grab().toImage();
        // Near two corners and in the middle the window's own colour must come through, so the
        // empty list paints neither frame nor background.
        for (const QPoint& p : {QPoint(1, 1), QPoint(150, 150), QPoint(298, 298)})
            QCOMPARE(QColor(image.pixel(p)), QColor(10, 60, 10));
        list->setItemRenderer(roomRow);
        list->setDataProvider(rooms(2));
        const QImage enabled = window.grab().toImage();
        list->setEnabled(false);
        QCOMPARE(window.grab().toImage(), enabled);
    }

    // No renderer is set. A map shows its "label" entry and a plain string shows itself, both in a
    // TextLabel.
    void defaultRendererShowsTheLabel()
    {
        SkinList list;
        list.setDataProvider({QVariantMap{{QStringLiteral("label"), QStringLiteral("金币 x 100")}}, QStringLiteral("纯文本")});
        QCOMPARE(qobject_cast<TextLabel*>(list.itemWidget(0))->text(), QStringLiteral("金币 x 100"));
        QCOMPARE(qobject_cast<TextLabel*>(list.itemWidget(1))->text(), QStringLiteral("纯文本"));
    }

    // Only the horizontal gap scales: 10 × 1.171875 = 11.7, cut to 11. The vertical gap stays 10
    // on both screens.
    void tilesFillRowsWithScaledHorizontalGap_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("hGap");
        QTest::newRow("640x960") << 640 << 960 << 10;
        QTest::newRow("750x1334") << 750 << 1334 << 11;
    }
    void tilesFillRowsWithScaledHorizontalGap()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(int, hGap);
        useScreen(screenWidth, screenHeight);
        QWidget window;
        // Less one pixel on each side this leaves 450. Four tiles need 430 or 433 with their gaps,
        // while five would need at least 540, so item 4 starts the second row.
        window.resize(452, 600);
        auto* list = new SkinList(QStringLiteral("xingxiangliebiao"), &window);
        list->setItemRenderer(tile);
        list->setDataProvider(rooms(7));
        list->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(list->horizontalGap(), hGap);
        QCOMPARE(list->verticalGap(), 10);
        // 450 usable pixels hold four 100-pixel tiles with their gaps.
        QCOMPARE(list->itemWidget(1)->x() - list->itemWidget(0)->geometry().right() - 1, hGap);
        QCOMPARE(list->itemWidget(4)->y() - list->itemWidget(0)->geometry().bottom() - 1, 10);
        QCOMPARE(list->itemWidget(4)->x(), list->itemWidget(0)->x());
        QCOMPARE(list->itemWidget(3)->y(), list->itemWidget(0)->y());
        save(window, QStringLiteral("xingxiangliebiao"));
    }

    void unknownSkinKeepsOneColumn()
    {
        // An unknown class falls back to the column skin, and the list then reports that name, not
        // the one it was given.
        SkinList list(QStringLiteral("nonsense"));
        QCOMPARE(list.skinClass(), QStringLiteral("fangjianliebiao"));
        QCOMPARE(SkinList::skinClasses(), QStringList({"fangjianliebiao", "xingxiangliebiao"}));
    }
};

QTEST_MAIN(tst_SkinList)
#include "tst_SkinList.moc"
