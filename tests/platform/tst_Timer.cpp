/*
 * Drives timers from a clock that moves only when a test advances it, so seconds of timer time
 * pass without waiting. Ticks are delivered inside advance(), which is why counts are checked
 * right after it with no event loop. The clock is created before the timers in each test, and so
 * outlives those held as locals.
 */
#include <QtTest>

#include "platform/Clock.h"
#include "platform/ManualClock.h"
#include "platform/Timer.h"

class tst_Timer : public QObject {
    Q_OBJECT
private slots:
    void countsTicksAndCompletes()
    {
        ManualClock clock;
        Timer timer(1000, 5);
        QSignalSpy ticks(&timer, &Timer::timer);
        QSignalSpy done(&timer, &Timer::timerComplete);
        timer.start();
        clock.advance(999);
        QCOMPARE(ticks.count(), 0);
        clock.advance(1);
        QCOMPARE(timer.currentCount(), 1);
        // Ten more intervals fit in this step, but only four ticks are left of the five, after
        // which the timer stops itself.
        clock.advance(10000);
        QCOMPARE(ticks.count(), 5);
        QCOMPARE(done.count(), 1);
        QVERIFY(!timer.running());
        QCOMPARE(timer.currentCount(), 5);
    }

    void stopKeepsCountResetClearsIt()
    {
        ManualClock clock;
        Timer timer(3000);
        timer.start();
        timer.start(); // a second start changes nothing
        clock.advance(6000);
        QCOMPARE(timer.currentCount(), 2);
        timer.stop();
        // Time that passes while the timer is stopped must not be made up later: the restart below
        // needs a full 3000 ms for its next tick.
        clock.advance(6000);
        QCOMPARE(timer.currentCount(), 2);
        timer.start();
        clock.advance(3000);
        QCOMPARE(timer.currentCount(), 3);
        timer.reset();
        QCOMPARE(timer.currentCount(), 0);
        QVERIFY(!timer.running());
    }

    void timersFireInTimeOrder()
    {
        ManualClock clock;
        Timer slow(1500, 1), fast(1000, 2);
        QStringList order;
        connect(&slow, &Timer::timer, this, [&] { order << "slow@" + QString::number(Clock::elapsedMs()); });
        connect(&fast, &Timer::timer, this, [&] { order << "fast@" + QString::number(Clock::elapsedMs()); });
        slow.start();
        fast.start();
        clock.advance(5000);
        // The handlers read the clock as they run, so the stamps show that one large advance stops
        // at each due time in turn instead of jumping to 5000 first.
        QCOMPARE(order, QStringList({"fast@1000", "slow@1500", "fast@2000"}));
    }

    void handlerMayDeleteTheTimer()
    {
        ManualClock clock;
        auto* timer = new Timer(100, 1);
        QPointer<Timer> guard(timer);
        // With a count of 1 this is also the last tick, so the timer vanishes just when its
        // completion is due.
        connect(timer, &Timer::timer, this, [timer] { delete timer; });
        timer->start();
        clock.advance(100); // must not touch the deleted timer (the sanitizer build would catch it)
        QVERIFY(guard.isNull());
    }

    void clockNowMoves()
    {
        const QDateTime start(QDate(2026, 1, 2), QTime(3, 4, 5));
        ManualClock clock(start);
        // 61 seconds carry over into the minute, taking 03:04:05 to 03:05:06.
        clock.advance(61000);
        QCOMPARE(Clock::now(), start.addSecs(61));
    }
};

QTEST_GUILESS_MAIN(tst_Timer)
#include "tst_Timer.moc"
