#include "platform/Clock.h"

#include <QElapsedTimer>

#include "platform/ManualClock.h"

namespace {
ManualClock*& installed()
{
    static ManualClock* clock = nullptr;
    return clock;
}

// Which clock is installed, told apart even when a new one takes the place of an old one.
int& installations()
{
    static int count = 0;
    return count;
}
} // namespace

QDateTime Clock::now()
{
    return installed() ? installed()->now() : QDateTime::currentDateTime();
}

namespace {
const QElapsedTimer& monotonic()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer;
}
} // namespace

qint64 Clock::elapsedMs()
{
    if (installed())
        return installed()->elapsedMs();
    return monotonic().elapsed();
}

qint64 Clock::elapsedUs()
{
    if (installed())
        return installed()->elapsedMs() * 1000;
    return monotonic().nsecsElapsed() / 1000;
}

QTime Clock::timeOfDay()
{
    // Each reading of the wall clock converts it to local time, and the C library looks at the
    // time-zone file on disk for every conversion: stamping each line of a flood that way took a
    // quarter of the flood's time. In between readings the time of day moves with the clock that
    // never goes back; it is read afresh once a second, so a step of the wall clock or a change
    // of zone shows within a second, as it would on a clock on the wall.
    struct Reading {
        int installation = -1;
        qint64 atMs = 0;
        QTime time;
    };
    thread_local Reading last;
    const qint64 nowMs = elapsedMs();
    const qint64 sinceMs = nowMs - last.atMs;
    if (last.installation != installations() || sinceMs < 0 || sinceMs >= 1000) {
        last = {installations(), nowMs, now().time()};
        return last.time;
    }
    return last.time.addMSecs(int(sinceMs));
}

ManualClock* Clock::manual()
{
    return installed();
}

void Clock::install(ManualClock* clock)
{
    installed() = clock;
    ++installations();
}
