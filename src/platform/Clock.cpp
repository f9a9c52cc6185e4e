#include "platform/Clock.h"

#include <QElapsedTimer>

#include "platform/ManualClock.h"

namespace {
ManualClock*& installed()
{
    static ManualClock* clock = nullptr;
    return clock;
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

ManualClock* Clock::manual()
{
    return installed();
}

void Clock::install(ManualClock* clock)
{
    installed() = clock;
}
