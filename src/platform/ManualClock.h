#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>

class Timer;

// A clock that only moves when told to: installed for its lifetime, it answers Clock::now()
// and fires the Timers that fall due, in time order, as `advance` passes them.
class ManualClock : public QObject {
    Q_OBJECT
public:
    explicit ManualClock(const QDateTime& start = QDateTime(QDate(2026, 12, 15), QTime(17, 58, 51)),
                         QObject* parent = nullptr);
    ~ManualClock() override;

    QDateTime now() const;
    qint64 elapsedMs() const { return m_elapsed; }
    void advance(qint64 ms);
    // Each reading of now() comes `ms` later than the one before, as the real clock may between
    // two readings on a busy machine. Timers are not moved by it.
    void setStepPerReading(qint64 ms) { m_stepPerReading = ms; }

    void schedule(Timer* timer, qint64 delayMs);
    void cancel(Timer* timer);

private:
    struct Entry {
        qint64 dueAt;
        quint64 order;
        Timer* timer;
    };
    QDateTime m_start;
    qint64 m_elapsed = 0;
    qint64 m_stepPerReading = 0;
    mutable qint64 m_readings = 0;
    quint64 m_nextOrder = 0;
    QList<Entry> m_entries;
};
