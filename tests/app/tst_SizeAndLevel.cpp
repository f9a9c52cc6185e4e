/*
 * Table tests feed screen sizes to the static Size scaler and scores to Level::GetLevel, then
 * compare the integers and level strings that come back. Each table row runs as its own test, and
 * the client size is static, so cleanup clears it before the next row starts. The last test checks
 * the state of a message event built from a type and an invalid QVariant.
 */
#include <QtTest>

#include "app/Level.h"
#include "app/MessageEvent.h"
#include "app/Size.h"

class tst_SizeAndLevel : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Size::clear(); }

    void sizes_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("expected");
        QTest::newRow("design screen truncates") << 640.0 << 960.0 << 22.9 << 22;
        QTest::newRow("negative toward zero") << 640.0 << 960.0 << -2.5 << -2;
        QTest::newRow("tall screen scales by width") << 640.0 << 1136.0 << 100.0 << 100;
        // The smaller ratio decides: 750 / 640 = 1.17 against 1334 / 960 = 1.39, and 22 * 750 /
        // 640 = 25.78 is cut to 25.
        QTest::newRow("750x1334 by width") << 750.0 << 1334.0 << 22.0 << 25;
        QTest::newRow("wide screen scales by height") << 1536.0 << 2048.0 << 640.0 << 1365;
        QTest::newRow("exactly 2/3 uses height") << 1280.0 << 1920.0 << 10.0 << 20;
        QTest::newRow("not fed yet") << qQNaN() << qQNaN() << 100.0 << 0;
    }
    void sizes()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, v);
        QFETCH(int, expected);
        Size::setClient(width, height);
        QCOMPARE(Size::GetHeight(v), expected);
        QCOMPARE(Size::GetWidth(v), expected);
    }

    void levels_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("level");
        QTest::newRow("negative") << -5 << "1";
        QTest::newRow("0") << 0 << "1";
        QTest::newRow("50 stays") << 50 << "1";
        QTest::newRow("51") << 51 << "2";
        QTest::newRow("1600") << 1600 << "6";
        QTest::newRow("1601") << 1601 << "7";
        QTest::newRow("2600") << 2600 << "7";
        QTest::newRow("49600") << 49600 << "54";
        QTest::newRow("49601") << 49601 << "55";
        QTest::newRow("54601") << 54601 << "56";
        // Above 49600 a level spans 5000 points: (2147483647 - 49600) / 5000 rounds up to 429487,
        // and 54 more gives 429541. The upper bound of that level, 2147484600, no longer fits an
        // int.
        QTest::newRow("largest score ends") << 2147483647 << "429541";
    }
    void levels()
    {
        QFETCH(int, score);
        QFETCH(QString, level);
        QCOMPARE(Level::GetLevel(score), level);
    }

    void messageEventDefaults()
    {
        const MessageEvent event("newmessage", QVariant());
        QVERIFY(!event.bubbles);
        QVERIFY(!event.cancelable);
        QVERIFY(!event.Message.isValid());
        QCOMPARE(event.type, QString("newmessage"));
    }
};

QTEST_GUILESS_MAIN(tst_SizeAndLevel)
#include "tst_SizeAndLevel.moc"
