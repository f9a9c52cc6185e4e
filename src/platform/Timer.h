#pragma once

#include <QObject>

class ManualClock;
class QTimer;

// A counting timer: ticks every `delay` ms, counts its ticks, and after `repeatCount` ticks
// (0 = without end) stops and signals `timerComplete`. Runs on a ManualClock when one is
// installed, so tests move time instead of sleeping.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(int delayMs, int repeatCount = 0, QObject* parent = nullptr);
    ~Timer() override;

    int delay() const { return m_delay; }
    void setDelay(int delayMs);
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int count) { m_repeatCount = count; }
    int currentCount() const { return m_currentCount; }
    bool running() const { return m_running; }

    // Starting a running timer changes nothing.
    void start();
    // Stops without clearing the count.
    void stop();
    // Stops and sets the count back to 0.
    void reset();

signals:
    void timer();
    void timerComplete();

private:
    friend class ManualClock;
    void fire();
    void arm();
    void disarm();

    int m_delay;
    int m_repeatCount;
    int m_currentCount = 0;
    bool m_running = false;
    QTimer* m_qtimer = nullptr;
    ManualClock* m_clock = nullptr;
};
