#pragma once

#include <QDateTime>
#include <QTime>

class ManualClock;

// The one source of "now" and of timer ticks. Real time unless a test installs a ManualClock,
// which then drives every Timer started while it is installed.
class Clock {
public:
    static QDateTime now();
    // The local time of day, for the times printed on lines that come by the thousand: cheap to
    // ask many times a second.
    static QTime timeOfDay();
    // Milliseconds on a clock that never goes back.
    static qint64 elapsedMs();
    // The same clock in microseconds, for budgets of a few milliseconds.
    static qint64 elapsedUs();
    static ManualClock* manual();

private:
    friend class ManualClock;
    static void install(ManualClock* clock);
};
