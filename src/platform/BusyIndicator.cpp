/*
 * Draws a ring of fading spokes and turns it by advancing a step counter on a timer. The timer
 * runs only between the show and hide events, so a hidden indicator causes no repaints.
 */
#include "platform/BusyIndicator.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int spokes = 12;
}

BusyIndicator::BusyIndicator(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % spokes;
        update();
    });
}

void BusyIndicator::setRotationInterval(int ms)
{
    m_timer->setInterval(ms);
}

void BusyIndicator::showEvent(QShowEvent*)
{
    m_timer->start();
}

void BusyIndicator::hideEvent(QHideEvent*)
{
    m_timer->stop();
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < spokes; ++i) {
        QColor c = m_color;
        // Opacity runs from 0.15 at spoke `m_step` up to 1 at the spoke just before it. At step 0,
        // spoke 11 is full and spoke 0 faintest; at step 1, spoke 0 is full.
        c.setAlphaF(0.15 + 0.85 * (((i - m_step + spokes) % spokes) / double(spokes - 1)));
        p.setPen(QPen(c, side / 12.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        p.rotate(360.0 / spokes);
    }
}
