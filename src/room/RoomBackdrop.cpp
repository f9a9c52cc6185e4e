#include "room/RoomBackdrop.h"

#include <QPainter>

RoomBackdrop::RoomBackdrop(QWidget* parent, QColor fill, QColor stroke, int weight, int radius)
    : QWidget(parent)
    , m_fill(fill)
    , m_stroke(stroke)
    , m_weight(std::max(1, weight))
    , m_radius(radius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoomBackdrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_stroke, m_weight));
    p.setBrush(m_fill);
    const double half = m_weight / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
}
