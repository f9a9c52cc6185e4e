/*
 * Measures the longest gap between turns of the event loop with a zero-interval timer, from
 * `start` to `stop`.
 */
#include "LoopWatch.h"

#include <algorithm>

LoopWatch::LoopWatch()
{
    m_turns.setInterval(0);
    QObject::connect(&m_turns, &QTimer::timeout, [this] { turn(); });
}

void LoopWatch::start()
{
    m_last = Clock::now();
    m_longest = {};
    m_turned = false;
    m_turns.start();
}

void LoopWatch::turn()
{
    const Clock::time_point now = Clock::now();
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
    m_turned = true;
}

void LoopWatch::fed()
{
    const Clock::time_point now = Clock::now();
    // Before any turn, the feed itself counts as a gap; afterwards only the starting point moves
    // here.
    if (!m_turned)
        m_longest = std::max(m_longest, now - m_last);
    m_last = now;
}

double LoopWatch::stop()
{
    m_turns.stop();
    return std::chrono::duration<double>(m_longest).count();
}
