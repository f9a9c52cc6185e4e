/*
 * Puts the incoming widget one parent width to the right of its resting place and animates its
 * position back there; the outgoing one stays visible until the slide has finished.
 */
#include "platform/SlideTransition.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

SlideTransition::SlideTransition(QObject* parent)
    : QObject(parent)
{
}

void SlideTransition::play(QWidget* outgoing, QWidget* incoming)
{
    if (!incoming)
        return;
    const QPoint home = incoming->pos();
    const int width = incoming->parentWidget() ? incoming->parentWidget()->width() : incoming->width();
    incoming->move(home.x() + width, home.y());
    incoming->show();
    incoming->raise();
    auto* slide = new QPropertyAnimation(incoming, "pos", incoming);
    slide->setDuration(m_duration);
    slide->setStartValue(incoming->pos());
    slide->setEndValue(home);
    slide->setEasingCurve(m_easer);
    // The outgoing widget may be null or be deleted during the slide; the guarded pointer is then
    // null and nothing is hidden.
    QPointer<QWidget> old(outgoing);
    connect(slide, &QPropertyAnimation::finished, incoming, [old] {
        if (old)
            old->hide();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
