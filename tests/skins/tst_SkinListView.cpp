// The column list skin over a model: where rows lie, what a tap reports, what gets painted.
#include <QAbstractItemDelegate>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include "skins/SkinListView.h"

namespace {

constexpr int RowHeight = 50;
// Distance from the top of one row to the top of the next, 60 pixels. With the one pixel margin
// above row 0, row r starts at 1 + r * 60 in an unscrolled list, so row 5 starts at 301 and ends
// at 350.
constexpr int Pitch = RowHeight + 10;

// Fills each row it is asked for and remembers which rows it painted and which as selected.
class RecordingDelegate : public QAbstractItemDelegate {
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;
    // Rows in the order of the paint calls. Entries pile up over repaints until paintNow() clears
    // them.
    QList<int> painted;
    QList<int> selected;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // paint() is const in the base class but has to record its calls. init() creates the
        // delegate as a non-const object, so writing through this cast is well defined.
        auto* self = const_cast<RecordingDelegate*>(this);
        self->painted << index.row();
        const bool isSelected = option.state.testFlag(QStyle::State_Selected);
        if (isSelected)
            self->selected << index.row();
        painter->fillRect(option.rect, isSelected ? QColor(0x9A, 0xAD, 0xC0) : QColor(0x60, 0x40, 0x20));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {300, RowHeight}; }
};

QStringList names(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("房间 %1").arg(i);
    return list;
}

} // namespace

class tst_SkinListView : public QObject {
    Q_OBJECT
private:
    // Owns everything below it: the list is a child of the window, and the model and delegate are
    // children of the list. The raw pointers are valid from init() until cleanup() resets the
    // window.
    std::unique_ptr<QWidget> m_window;
    SkinListView* m_list = nullptr;
    QStringListModel* m_model = nullptr;
    RecordingDelegate* m_delegate = nullptr;

    // Clears the records first, so that they hold one pass and not what was painted when the
    // window appeared. repaint() paints before it returns, so the callers can read the records at
    // once.
    void paintNow()
    {
        m_delegate->painted.clear();
        m_delegate->selected.clear();
        m_list->viewport()->repaint();
    }

private slots:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 400);
        m_list = new SkinListView(m_window.get());
        m_list->setGeometry(0, 0, 400, 400);
        m_model = new QStringListModel(names(20), m_list);
        m_delegate = new RecordingDelegate(m_list);
        m_list->setModel(m_model);
        m_list->setItemDelegate(m_delegate);
        m_list->setRowHeight(RowHeight);
        m_window->show();
        // repaint() does nothing on a hidden widget, so the tests need the window on screen. If
        // this check fails, Qt Test skips the test body.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void rowsLieInOneColumnTenPixelsApart()
    {
        const int width = m_list->viewport()->width();
        for (int row : {0, 1, 5}) {
            const QRect box = m_list->visualRect(m_model->index(row));
            // Row 1, for example, is at x 1 and y 61, 50 pixels high, and leaves one pixel free at
            // each side.
            QCOMPARE(box, QRect(1, 1 + row * Pitch, width - 2, RowHeight));
            QCOMPARE(m_list->indexAt(box.center()).row(), row);
            // The gap below a row belongs to no row.
            QVERIFY(!m_list->indexAt(QPoint(box.center().x(), box.bottom() + 5)).isValid());
        }
        // 20 rows, 19 gaps and a pixel at either end, less what the list shows at once.
        QCOMPARE(m_list->verticalScrollBar()->maximum(), 20 * RowHeight + 19 * 10 + 2 - m_list->viewport()->height());
        // The 20 rows take 1192 pixels, so 100 is within the scroll range and is not clamped. Row
        // 2 then starts at 121 - 100 = 21, and the point tested below, y 31, lies inside it.
        m_list->verticalScrollBar()->setValue(100);
        QCOMPARE(m_list->visualRect(m_model->index(2)).top(), 1 + 2 * Pitch - 100);
        QCOMPARE(m_list->indexAt(QPoint(50, 1 + 2 * Pitch - 100 + 10)).row(), 2);
    }

    // Press and release are viewport positions after scrolling. A row with clicked -1 and space
    // false expects no signal at all, which is how a drag differs from a tap beside the rows.
    void taps_data()
    {
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("clicked"); // -1: no row
        QTest::addColumn<bool>("space");
        QTest::newRow("first row") << 0 << QPoint(100, 20) << QPoint(100, 20) << 0 << false;
        QTest::newRow("third row, scrolled")
            << 100 << QPoint(100, 1 + 2 * Pitch - 100 + 25) << QPoint(105, 1 + 2 * Pitch - 100 + 28) << 2 << false;
        // Pressed at y 45 in row 0, which ends at 50, and released at y 55 in the gap. The travel
        // of 10 pixels is still a tap, and it counts for the row under the press.
        QTest::newRow("a small slip onto the gap") << 0 << QPoint(100, RowHeight - 5) << QPoint(100, RowHeight + 5) << 0 << false;
        QTest::newRow("gap between rows") << 0 << QPoint(100, Pitch - 4) << QPoint(100, Pitch - 4) << -1 << true;
        // The finger travels 40 pixels, which makes it a drag, so neither signal may come even
        // though the press was on a row.
        QTest::newRow("drag on a row") << 0 << QPoint(100, 20) << QPoint(100, 60) << -1 << false;
        QTest::newRow("drag on the gap") << 0 << QPoint(100, Pitch - 4) << QPoint(100, Pitch + 40) << -1 << false;
        // Rows start at x 1, so x 0 is beside the row and the tap counts as space.
        QTest::newRow("left edge") << 0 << QPoint(0, 20) << QPoint(0, 20) << -1 << true;
    }
    void taps()
    {
        QFETCH(int, scroll);
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(int, clicked);
        QFETCH(bool, space);
        m_list->verticalScrollBar()->setValue(scroll);
        QSignalSpy rows(m_list, &SkinListView::itemClick);
        QSignalSpy spaces(m_list, &SkinListView::spaceClick);
        QTest::mousePress(m_list->viewport(), Qt::LeftButton, {}, press);
        // The move is sent on its own so that the list sees the travel before the release.
        QTest::mouseMove(m_list->viewport(), release);
        QTest::mouseRelease(m_list->viewport(), Qt::LeftButton, {}, release);
        QCOMPARE(rows.size(), clicked >= 0 ? 1 : 0);
        if (clicked >= 0)
            QCOMPARE(rows.first().first().toInt(), clicked);
        // init() made a fresh list, so without a tap on a row the selection is still -1, the same
        // value the data uses for no row.
        QCOMPARE(m_list->selectedIndex(), clicked);
        QCOMPARE(spaces.size(), space ? 1 : 0);
    }

    void keysScrollWithoutChoosing()
    {
        m_list->setFocus();
        QTest::keyClick(m_list, Qt::Key_PageDown);
        QCOMPARE(m_list->verticalScrollBar()->value(), m_list->viewport()->height());
        // Key_Up goes back 20 pixels, not a whole row, and leaves the selection alone, where a
        // plain item view would move its current item.
        QTest::keyClick(m_list, Qt::Key_Up);
        QCOMPARE(m_list->verticalScrollBar()->value(), m_list->viewport()->height() - 20);
        QCOMPARE(m_list->selectedIndex(), -1);
    }

    void spaceBelowTheLastRowIsSpace()
    {
        m_model->setStringList(names(2));
        QSignalSpy spaces(m_list, &SkinListView::spaceClick);
        // Row 1 ends at y 110, so y 150 is below all the rows. The two rows take 112 pixels and
        // fit the view, which leaves nothing to scroll.
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(100, 2 * Pitch + 30));
        QCOMPARE(spaces.size(), 1);
        QCOMPARE(m_list->verticalScrollBar()->maximum(), 0);
    }

    void onlyRowsInSightArePainted()
    {
        m_model->setStringList(names(100000));
        // Scrolls by 3,000,000 pixels, which puts row 50000 at y 1. Row 49999 then ends above the
        // viewport, so row 50000 must be the first one painted.
        m_list->verticalScrollBar()->setValue(50000 * Pitch);
        paintNow();
        QVERIFY(!m_delegate->painted.isEmpty());
        // The two extra rows allow for rows cut by the top and bottom edges. A viewport 400 pixels
        // high may paint at most 400 / 60 + 2 = 8 of the 100000 rows.
        QVERIFY2(m_delegate->painted.size() <= m_list->viewport()->height() / Pitch + 2,
                 qPrintable(QString::number(m_delegate->painted.size())));
        QCOMPARE(m_delegate->painted.first(), 50000);
        // The next row of the column starts one pitch further down, wherever the list is.
        const QRect box = m_list->visualRect(m_model->index(50001));
        QCOMPARE(box.top(), 1 + Pitch);
    }

    void selectionIsPaintedAndDroppedWithTheList()
    {
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, m_list->visualRect(m_model->index(3)).center());
        QCOMPARE(m_list->selectedIndex(), 3);
        paintNow();
        QCOMPARE(m_delegate->selected, QList<int>{3});
        // grab() paints through the delegate again and so adds to its records, which paintNow()
        // clears before the last check.
        const QImage picture = m_list->viewport()->grab().toImage();
        QCOMPARE(picture.pixelColor(m_list->visualRect(m_model->index(3)).center()), QColor(0x9A, 0xAD, 0xC0));
        QCOMPARE(picture.pixelColor(m_list->visualRect(m_model->index(2)).center()), QColor(0x60, 0x40, 0x20));
        // Rows removed above the selection move it along; a new list has none.
        m_model->removeRows(0, 2);
        QCOMPARE(m_list->selectedIndex(), 1);
        // The new list has a row 1 too, so the selection is lost because the model was reset and
        // not because its row is gone.
        m_model->setStringList(names(20));
        QCOMPARE(m_list->selectedIndex(), -1);
        paintNow();
        QVERIFY(m_delegate->selected.isEmpty());
    }
};

// Creates the QApplication that widgets need and runs the private slots, pairing each with its
// _data slot if there is one. The moc include has to follow because the Q_OBJECT class is defined
// in a .cpp file.
QTEST_MAIN(tst_SkinListView)
#include "tst_SkinListView.moc"
