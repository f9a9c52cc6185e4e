// The chat log's scroll bar skips repainting for a new range that leaves its picture as it was:
// what is on screen must still be what a fresh paint of the bar shows, whatever the range.
#include <QtTest>

#include <QScreen>

#include "room/ChatLogScrollBar.h"

namespace {

// The bar as the screen shows it: what was last painted, not a fresh paint.
QImage onScreen(QScrollBar& bar)
{
    const QPoint at = bar.mapTo(bar.window(), QPoint(0, 0));
    return bar.screen()
        ->grabWindow(bar.window()->winId(), at.x(), at.y(), bar.width(), bar.height())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage painted(QScrollBar& bar)
{
    return bar.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class tst_ChatLogScrollBar : public QObject {
    Q_OBJECT
private slots:
    void showsTheRangeItHas_data()
    {
        QTest::addColumn<QList<int>>("maxima");
        QTest::addColumn<int>("value");
        QTest::newRow("growing from empty") << QList<int>{0, 50, 400, 3000, 3001, 3002, 30000, 30040} << 0;
        QTest::newRow("shrinking") << QList<int>{30000, 29990, 3000, 400, 20, 0} << 0;
        QTest::newRow("scrolled down, growing") << QList<int>{400, 401, 800, 30000, 30001} << 350;
        QTest::newRow("at the end, growing past it") << QList<int>{200, 200, 201, 5000} << 200;
    }
    void showsTheRangeItHas()
    {
        QFETCH(QList<int>, maxima);
        QFETCH(int, value);
        QWidget window;
        window.resize(40, 320);
        auto* bar = new ChatLogScrollBar(&window);
        bar->setGeometry(10, 10, 16, 300);
        bar->setPageStep(300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int maximum : maxima) {
            bar->setRange(0, maximum);
            bar->setValue(std::min(value, maximum));
            QCoreApplication::processEvents();
            QTRY_COMPARE(onScreen(*bar), painted(*bar));
        }
    }
};

QTEST_MAIN(tst_ChatLogScrollBar)
#include "tst_ChatLogScrollBar.moc"
