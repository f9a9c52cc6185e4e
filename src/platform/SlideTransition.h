#pragma once

#include <QEasingCurve>
#include <QObject>

class QWidget;

// Slides one screen in over another; the easing is the caller's (a bounce for this program).
class SlideTransition : public QObject {
    Q_OBJECT
public:
    explicit SlideTransition(QObject* parent = nullptr);

    QEasingCurve easer() const { return m_easer; }
    void setEaser(const QEasingCurve& easer) { m_easer = easer; }
    int duration() const { return m_duration; }

    // Moves `incoming` from the right edge of its parent to its place, then hides `outgoing`.
    void play(QWidget* outgoing, QWidget* incoming);

private:
    QEasingCurve m_easer;
    int m_duration = 300;
};
