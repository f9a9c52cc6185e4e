/*
 * Paces a chat log with two single-shot timers, one for frames and one for measuring. arrive()
 * counts lines, showSoon() schedules frame(), and frame() turns the count into the burst state
 * that later arrivals read. Measuring gives way whenever a line arrived since its last timeout.
 */
#include "room/ChatLogPacer.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QTimer>

namespace {
qint64 nowMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}
} // namespace

ChatLogPacer::ChatLogPacer(QObject* parent)
    : QObject(parent)
    , m_frame(new QTimer(this))
    , m_measure(new QTimer(this))
{
    m_frame->setSingleShot(true);
    connect(m_frame, &QTimer::timeout, this, &ChatLogPacer::frame);
    m_measure->setSingleShot(true);
    connect(m_measure, &QTimer::timeout, this, &ChatLogPacer::measureTimeout);
}

bool ChatLogPacer::arrive()
{
    m_arrived = true;
    if (nowMs() - m_lastFrameMs > 2 * FrameMs)
        m_inBurst = false;
    ++m_arrivedThisFrame;
    return m_inBurst || m_arrivedThisFrame > MeasuredAtOncePerFrame;
}

void ChatLogPacer::showSoon()
{
    if (m_frame->isActive())
        return;
    // With the last frame at 100, a call at 105 waits 11 ms and one at 130 waits 0.
    m_frame->start(int(std::clamp<qint64>(m_lastFrameMs + FrameMs - nowMs(), 0, FrameMs)));
}

void ChatLogPacer::frame()
{
    m_lastFrameMs = nowMs();
    m_inBurst = m_arrivedThisFrame > MeasuredAtOncePerFrame;
    m_arrivedThisFrame = 0;
    if (!m_inBurst) {
        emit showRange();
        emit showLines();
        return;
    }
    m_rangeTurn = !m_rangeTurn;
    if (m_rangeTurn)
        emit showRange();
    else
        emit showLines();
    // Restarted even if nothing more arrives, so that a quieter frame follows, ends the burst and
    // shows both.
    m_frame->start(FrameMs);
}

void ChatLogPacer::measureSoon()
{
    // A running timer is left alone, or steady requests would keep pushing the turn back.
    if (!m_measure->isActive())
        m_measure->start(FrameMs);
}

void ChatLogPacer::measureAgain() { m_measure->start(0); }

void ChatLogPacer::stopMeasuring() { m_measure->stop(); }

void ChatLogPacer::measureTimeout()
{
    // While lines keep arriving the reader has the turns: look again a frame later.
    if (m_arrived) {
        m_arrived = false;
        m_measure->start(FrameMs);
        return;
    }
    emit measureTurn();
}
