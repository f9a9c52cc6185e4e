#include "room/RoomBackdrop.h"

#include <QPaintEvent>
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

void RoomBackdrop::paintEvent(QPaintEvent* event)
{
    // The chat logs in front of it repaint many times a second while lines arrive: the shape is
    // drawn once per size and then only copied where asked.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_drawn.size() != pixels || m_drawn.devicePixelRatioF() != ratio) {
        m_drawn = QPixmap(pixels);
        m_drawn.setDevicePixelRatio(ratio);
        m_drawn.fill(Qt::transparent);
        QPainter p(&m_drawn);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(m_stroke, m_weight));
        p.setBrush(m_fill);
        const double half = m_weight / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_radius, m_radius);
    }
    QPainter p(this);
    const QRect area = event->rect();
    p.drawPixmap(area, m_drawn, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toRect());
}
