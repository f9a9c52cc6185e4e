#include "room/ChatLogScrollBar.h"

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

void ChatLogScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_shown = picture();
}
