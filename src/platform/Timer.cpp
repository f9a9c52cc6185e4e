/*
 * Builds repeated ticks from single shots: arm() schedules one, on the installed ManualClock or
 * else on a QTimer made at first use, and fire() counts it and arms the next. Each arm() disarms
 * first, so at most one shot is pending.
 */
#include "platform/Timer.h"

#include <QPointer>
#include <QTimer>

#include "platform/Clock.h"
#include "platform/ManualClock.h"

Timer::Timer(int delayMs, int repeatCount, QObject* parent)
    : QObject(parent)
    , m_delay(delayMs)
    , m_repeatCount(repeatCount)
{
}

Timer::~Timer()
{
    disarm();
}

void Timer::setDelay(int delayMs)
{
    m_delay = delayMs;
    // A running timer begins its wait afresh with the new delay.
    if (m_running)
        arm();
}

void Timer::start()
{
    if (m_running)
        return;
    m_running = true;
    arm();
}

void Timer::stop()
{
    m_running = false;
    disarm();
}

void Timer::reset()
{
    stop();
    m_currentCount = 0;
}

void Timer::arm()
{
    disarm();
    if (ManualClock* clock = Clock::manual()) {
        m_clock = clock;
        clock->schedule(this, m_delay);
        return;
    }
    if (!m_qtimer) {
        m_qtimer = new QTimer(this);
        m_qtimer->setSingleShot(true);
        connect(m_qtimer, &QTimer::timeout, this, &Timer::fire);
    }
    m_qtimer->start(m_delay);
}

void Timer::disarm()
{
    if (m_clock && Clock::manual() == m_clock)
        m_clock->cancel(this);
    m_clock = nullptr;
    if (m_qtimer)
        m_qtimer->stop();
}

void Timer::fire()
{
    m_clock = nullptr;
    if (!m_running)
        return;
    ++m_currentCount;
    const bool last = m_repeatCount > 0 && m_currentCount >= m_repeatCount;
    // Armed before the signal goes out, so that a handler calling stop() or setDelay() acts on the
    // next shot and has the last word.
    if (!last)
        arm();
    else
        m_running = false;
    // A handler may delete this timer; only touch it again while it is alive.
    QPointer<Timer> alive(this);
    emit timer();
    if (last && alive)
        emit timerComplete();
}
