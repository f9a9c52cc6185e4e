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

qint64 Clock::elapsedMs()
{
    if (installed())
        return installed()->elapsedMs();
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

ManualClock* Clock::manual()
{
    return installed();
}

void Clock::install(ManualClock* clock)
{
    installed() = clock;
}
