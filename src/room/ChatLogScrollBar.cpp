#include "room/ChatLogScrollBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

ChatLogScrollBar::ChatLogScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
}

ChatLogScrollBar::Picture ChatLogScrollBar::picture() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            value() == minimum(), value() == maximum()};
}

void ChatLogScrollBar::sliderChange(SliderChange change)
{
    if (change == SliderRangeChange && m_shown && picture() == *m_shown)
        return;
    QScrollBar::sliderChange(change);
}

void ChatLogScrollBar::paintEvent(QPaintEvent*)
{
    // A phone's scroll indicator, drawn where the desktop style puts its handle (so that dragging
    // it still works): the desktop bar's gradients and arrows cost several times a whole screen
    // of chat lines to paint, and a burst repaints the bar often.
    const Picture now = picture();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 140));
    const QRectF handle = QRectF(now.handle).adjusted(2, 1, -2, -1);
    const qreal radius = handle.width() / 2;
    painter.drawRoundedRect(handle, radius, radius);
    m_shown = now;
}
