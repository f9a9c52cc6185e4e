// The small gradient button and the room-kind icons.
#include <QSignalSpy>
#include <QTest>

#include "AppTestKit.h"
#include "app/MyLabel.h"
#include "app/PropertyChangeDispatcher.h"
#include "app/Size.h"
#include "app/SmallButton.h"
#include "app/image.h"

// The tests that need a parent put their buttons in one black window, which init builds and
// cleanup deletes around each test or table row. The buttons are its children and go with it, so
// the raw pointers in the tests need no delete.
class tst_SmallButton : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTestKit::usePhoneLook(); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        SkinTestKit::fill(*m_window, Qt::black);
        m_window->resize(400, 200);
        m_window->show();
    }
    void cleanup()
    {
        m_window.reset();
        // Size is static and the table rows change it, so the 640x960 grid is put back for
        // whichever test runs next.
        Size::setClient(640, 960);
    }

    void sizesFollowTheGrid_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("minimumHeight");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("640x960") << 640 << 960 << QSize(70, 60) << 50 << 25;
        // Here the scale is 750 / 640 = 1.171875, and each measure is truncated by itself: 70
        // gives 82.03, 60 gives 70.3, 50 gives 58.6 and 25 gives 29.3. In the next row the height
        // decides, 1024 / 960, so 70 becomes 74.67 and then 74.
        QTest::newRow("750x1334") << 750 << 1334 << QSize(82, 70) << 58 << 29;
        QTest::newRow("768x1024") << 768 << 1024 << QSize(74, 64) << 53 << 26;
    }
    void sizesFollowTheGrid()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(QSize, size);
        QFETCH(int, minimumHeight);
        QFETCH(int, fontSize);
        // The client size has to be set before the button is built, because the expected measures
        // are read straight after construction.
        Size::setClient(screenWidth, screenHeight);
        SmallButton button;
        QCOMPARE(button.size(), size);
        QCOMPARE(button.minimumHeight(), minimumHeight);
        QCOMPARE(button.buttonlabel()->fontSize(), fontSize);
        // The scaled size is a starting value and not a fixed one: a layout can still give the
        // button other dimensions.
        button.resize(200, 80);
        QCOMPARE(button.size(), QSize(200, 80));
    }

    void captionIsCentredInBlack()
    {
        auto* button = new SmallButton(QStringLiteral("确定"), m_window.get());
        button->move(20, 20);
        button->show();
        MyLabel* caption = button->buttonlabel();
        QCOMPARE(caption->text(), QStringLiteral("确定"));
        QCOMPARE(caption->color(), 0x000000u);
        QCOMPARE(caption->textAlign(), QStringLiteral("center"));
        QCOMPARE(caption->width(), button->width());
        // One pixel of slack covers integer rounding, as QRect::center() rounds down when a height
        // is even.
        QVERIFY(qAbs(caption->geometry().center().y() - button->rect().center().y()) <= 1);
        AppTestKit::save(*button, QStringLiteral("SmallButton"));

        auto* wide = new SmallButton(m_window.get());
        wide->setLabel(QStringLiteral("开始抽奖"));
        wide->setGeometry(120, 20, 160, 60);
        wide->show();
        // The label was set while the button had its initial width, so this shows that the caption
        // follows a later setGeometry.
        QCOMPARE(wide->buttonlabel()->width(), 160);
        AppTestKit::save(*m_window, QStringLiteral("SmallButton-row"));
    }

    void colourChangesAtOnceAndIsAnnounced()
    {
        auto* button = new SmallButton(QStringLiteral("购买"), m_window.get());
        button->show();
        QSignalSpy changes(button, &SmallButton::propertyChange);
        button->setColor(0xFF0000);
        QCOMPARE(button->buttonlabel()->color(), 0xFF0000u);
        // Setting the same colour again must stay silent, which keeps the count at 1.
        button->setColor(0xFF0000);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("color"));
        // grab() paints the button on the spot, so the new colour can be checked without waiting
        // for a paint event.
        const QImage image = button->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c(image.pixel(x, y));
                // The comparison adds 1 for a pixel that is clearly red. The limits are loose
                // because smoothed glyph edges mix the red with the gradient behind them.
                red += c.red() > 180 && c.green() < 100 && c.blue() < 100;
            }
        QVERIFY(red > 10);
        button->setLabel(QStringLiteral("已购买"));
        QCOMPARE(button->buttonlabel()->text(), QStringLiteral("已购买"));
        // The second announcement comes from setLabel, so the caption reports its changes through
        // the same signal as the colour.
        QCOMPARE(changes.count(), 2);
    }

    void emptyButtonStillDrawsItsGradientWithAMargin()
    {
        auto* button = new SmallButton(m_window.get());
        button->move(10, 10);
        button->show();
        // The window is grabbed rather than the button, so that the margin shows the black behind
        // it. The outermost left, right and top pixels must be that black, while x = 1 already
        // belongs to the gradient.
        const QImage image = m_window->grab(button->geometry()).toImage();
        const int mid = image.height() / 2;
        QCOMPARE(QColor(image.pixel(0, mid)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(image.width() - 1, mid)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(image.width() / 2, 0)), QColor(Qt::black));
        QVERIFY(QColor(image.pixel(1, mid)).lightness() > 100);
        // Lighter at the bottom than at the top.
        const QColor top(image.pixel(image.width() / 2, 3));
        // Both samples lie three pixels in from their edge, clear of the margin: for a height of
        // 60 they are rows 3 and 56.
        const QColor bottom(image.pixel(image.width() / 2, image.height() - 4));
        QVERIFY(bottom.lightness() > top.lightness());
    }

    void tapsAndDisabled()
    {
        auto* button = new SmallButton(QStringLiteral("取消"), m_window.get());
        button->show();
        QSignalSpy clicks(button, &SmallButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 1);
        // Released outside: no tap.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        // The button starts at 70 pixels wide, so x = 300 is well outside it. The press began
        // inside, and the release position alone cancels the tap.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(300, 10));
        QCOMPARE(clicks.count(), 1);
        button->setEnabled(false);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 1);
        button->setEnabled(true);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 2);
    }

    void roomKindIcons()
    {
        QCOMPARE(image::wenzi(), image::image_wenzi);
        QCOMPARE(image::mai(), image::image_mai);
        // QImage loads the file named by the string and is null if that fails, so the checks below
        // prove that both icons can be read and differ.
        const QImage text(image::wenzi());
        const QImage voice(image::mai());
        QVERIFY(!text.isNull());
        QVERIFY(!voice.isNull());
        QVERIFY(text != voice);

        QSignalSpy changes(image::staticEventDispatcher(), &PropertyChangeDispatcher::propertyChange);
        image::setMai(image::image_mai);
        // The value was already image_mai, so nothing is announced. The next call is a real
        // change, and its signal carries the name first and the old value second.
        QCOMPARE(changes.count(), 0);
        image::setMai(image::image_wenzi);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("mai"));
        QCOMPARE(changes.at(0).at(1).toString(), image::image_mai);
        // The icon is static state shared by the whole process, so it is put back before the test
        // ends.
        image::setMai(image::image_mai);
        QCOMPARE(image::mai(), image::image_mai);
    }

private:
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(tst_SmallButton)
#include "tst_SmallButton.moc"
