/*
 * Keeps simulated time as a start date plus elapsed milliseconds, with a list of pending timers.
 * schedule() stamps each entry with an absolute due time, and advance() steps from one due entry
 * to the next until it reaches its target.
 */
#include "platform/ManualClock.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Timer.h"

ManualClock::ManualClock(const QDateTime& start, QObject* parent)
    : QObject(parent)
    , m_start(start)
{
    Clock::install(this);
}

ManualClock::~ManualClock()
{
    if (Clock::manual() == this)
        Clock::install(nullptr);
}

QDateTime ManualClock::now() const
{
    // The first reading adds no step: with a step of 5, successive calls give +0, +5, +10.
    return m_start.addMSecs(m_elapsed + m_stepPerReading * m_readings++);
}

void ManualClock::schedule(Timer* timer, qint64 delayMs)
{
    cancel(timer);
    m_entries.append({m_elapsed + std::max<qint64>(delayMs, 0), m_nextOrder++, timer});
}

void ManualClock::cancel(Timer* timer)
{
    m_entries.removeIf([timer](const Entry& e) { return e.timer == timer; });
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_elapsed + std::max<qint64>(ms, 0);
    for (;;) {
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
            return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
        });
        if (next == m_entries.end() || next->dueAt > target)
            break;
        // Copied and erased before firing, because the handler may schedule or cancel and so
        // change the list. With m_elapsed already at the due time, a timer rescheduled at 30 with
        // delay 20 falls due at 50, still within an advance to 100.
        const Entry due = *next;
        m_entries.erase(next);
        m_elapsed = due.dueAt;
        due.timer->fire();
    }
    m_elapsed = target;
}
