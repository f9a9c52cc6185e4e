#pragma once

#include <QObject>

class QTimer;

// When a table log does its work: it shows the lines that arrived at most once a frame, so that
// a burst of lines arriving between two turns of the event loop does not repaint the table (and
// its scroll bar) for each. A burst lasts while every frame brings more lines than a reader could
// follow; in it the lines out of sight may wait to be measured, and the scroll range and the
// lines take turns, a frame each, so that no turn of the event loop paints both next to a slice
// of the reader. A last frame after the burst shows both. The lines that wait are measured in
// turns of at most MeasureTurnUs that the reader leaves free: none while lines keep arriving.
class ChatLogPacer : public QObject {
    Q_OBJECT
public:
    static constexpr int FrameMs = 16;
    static constexpr qint64 MeasureTurnUs = 1000;

    explicit ChatLogPacer(QObject* parent);

    // Counts a line that arrived; returns whether it came in a burst.
    bool arrive();
    // Asks for the next frame, unless one is already coming.
    void showSoon();
    // Asks for a turn of measuring a frame from now, unless one is already coming.
    void measureSoon();
    // Asks for one more turn of measuring, at the next turn of the event loop.
    void measureAgain();
    void stopMeasuring();

signals:
    void showRange();
    void showLines();
    void measureTurn();

private:
    void frame();
    void measureTimeout();

    QTimer* m_frame;
    QTimer* m_measure;
    // Lines arrived since the last turn of measuring.
    bool m_arrived = false;
    qint64 m_lastFrameMs = -FrameMs;
    int m_arrivedThisFrame = 0;
    // The last frame brought more lines than are measured at once.
    bool m_inBurst = false;
    // Whether the last frame of a burst showed the scroll range (rather than the lines).
    bool m_rangeTurn = false;
    static constexpr int MeasuredAtOncePerFrame = 16;
};
