#include <QtTest>

#include <memory>

#include "platform/Clock.h"
#include "platform/ManualClock.h"

class tst_Clock : public QObject {
    Q_OBJECT
private slots:
    // The time of day is read once and then moved along; it has to follow the clock however it
    // moves, over midnight, and a clock put in the place of another.
    void timeOfDayFollowsTheInstalledClock()
    {
        const QDate day(2026, 12, 17);
        auto clock = std::make_unique<ManualClock>(QDateTime(day, QTime(23, 59, 59, 500)));
        QCOMPARE(Clock::timeOfDay(), QTime(23, 59, 59, 500));
        clock->advance(400);
        QCOMPARE(Clock::timeOfDay(), QTime(23, 59, 59, 900));
        clock->advance(200);
        QCOMPARE(Clock::timeOfDay(), QTime(0, 0, 0, 100));
        clock->advance(1500);
        QCOMPARE(Clock::timeOfDay(), QTime(0, 0, 1, 600));
        QCOMPARE(Clock::timeOfDay(), Clock::now().time());

        // A new clock, possibly where the old one was, and still within a second of the last
        // reading on its own count: its own time at once.
        clock.reset();
        clock = std::make_unique<ManualClock>(QDateTime(day, QTime(8, 0)));
        QCOMPARE(Clock::timeOfDay(), QTime(8, 0));
        clock->advance(999);
        QCOMPARE(Clock::timeOfDay(), QTime(8, 0, 0, 999));
    }

    void timeOfDayIsTheWallClocksWithNoClockInstalled()
    {
        QVERIFY(!Clock::manual());
        for (int reading = 0; reading < 3; ++reading) {
            const QTime before = QTime::currentTime();
            const QTime read = Clock::timeOfDay();
            const QTime after = QTime::currentTime();
            if (after < before)
                continue;  // midnight came in between
            // Both clocks count whole milliseconds, so the time moved along may be one off.
            QVERIFY2(before.addMSecs(-2) <= read && read <= after.addMSecs(2),
                     qPrintable(before.toString("HH:mm:ss.zzz") + " " + read.toString("HH:mm:ss.zzz") + " " +
                                after.toString("HH:mm:ss.zzz")));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Clock)
#include "tst_Clock.moc"
