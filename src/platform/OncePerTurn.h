#pragma once

#include <functional>

class QObject;

// Work asked for many times in one turn of the event loop and done once: at the end of the turn,
// or earlier by whoever needs its result first. A flood of frames that each ask for it then costs
// one run a turn, not one a frame. Owned by `context`: a run still queued when the context goes
// is dropped with it.
class OncePerTurn {
public:
    OncePerTurn(QObject* context, std::function<void()> work);

    // Queues the work for the end of this turn, unless it is queued already.
    void ask();
    // Does the queued work now; nothing when none is queued.
    void runDue();
    // Forgets the queued work: there is nothing left for it to do.
    void drop() { m_due = false; }

private:
    QObject* m_context;
    std::function<void()> m_work;
    bool m_due = false;
};
