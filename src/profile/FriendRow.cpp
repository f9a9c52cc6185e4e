/*
 * Lays one stretching label inside scaled margins and paints the background itself: light blue
 * when selected, white otherwise, with a grey line along the bottom edge.
 */
#include "profile/FriendRow.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/MyLabel.h"
#include "app/Size.h"

FriendRow::FriendRow(QWidget* parent)
    : QWidget(parent)
    , m_label(new MyLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Size::GetHeight(10), Size::GetHeight(6), Size::GetHeight(10), Size::GetHeight(6));
    m_label->setFontSize(Size::GetHeight(26));
    m_label->setColor(DefaultColor);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
}

void FriendRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void FriendRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_selected ? QColor(0x7F, 0xCE, 0xFF) : QColor(0xFF, 0xFF, 0xFF));
    painter.setPen(QColor(0xCC, 0xCC, 0xCC));
    // The last pixel row is height() - 1: at a height of 40 the line lies at y 39.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
