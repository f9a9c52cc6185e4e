#pragma once

#include <chrono>

#include <QTimer>

// The longest the event loop goes without a turn while a run is fed: a zero timer notes the
// time at each turn, and the longest gap since the bytes were handed over is what a click would
// have waited. A feed that returns without a turn was one turn of the client (a reply read in
// its completion); what a feed does after its last turn (painting the whole screen at once,
// measuring lines the log would measure in later turns) is the bench's, not the client's, and
// does not count.
class LoopWatch {
public:
    using Clock = std::chrono::steady_clock;

    LoopWatch();
    // The bytes are handed over now.
    void start();
    // The feed has returned.
    void fed();
    // Stops watching; the longest gap, in seconds.
    double stop();

private:
    void turn();

    QTimer m_turns;
    Clock::time_point m_last;
    Clock::duration m_longest{};
    bool m_turned = false;
};
