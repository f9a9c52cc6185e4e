/*
 * Paints the button's box itself and leaves the caption to a child label that lets the mouse
 * through, so presses on the text still reach the button. The caption is placed again whenever the
 * label reports a fit or the button is resized. A tap needs a left press and then a left release
 * inside the button.
 */
#include "app/SmallButton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "app/MyLabel.h"
#include "app/Size.h"

SmallButton::SmallButton(QWidget* parent)
    : QWidget(parent)
    , m_buttonlabel(new MyLabel(this))
{
    setCursor(Qt::PointingHandCursor);
    m_buttonlabel->setObjectName(QStringLiteral("buttonlabel"));
    m_buttonlabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_buttonlabel->setColor(0x000000);
    m_buttonlabel->setTextAlign(QStringLiteral("center"));
    m_buttonlabel->setFontSize(Size::GetHeight(25));
    connect(m_buttonlabel, &TextLabel::fitted, this, &SmallButton::placeCaption);
    setMinimumHeight(Size::GetHeight(50));
    // The sizes are worked out once here, so Size must be fed before a button is built.
    resize(Size::GetHeight(70), Size::GetHeight(60));
}

SmallButton::SmallButton(const QString& label, QWidget* parent)
    : SmallButton(parent)
{
    setLabel(label);
}

void SmallButton::setLabel(const QString& label)
{
    // QString's == takes null and empty as equal, so an empty caption on a fresh button changes
    // and announces nothing.
    if (label == m_label)
        return;
    const QString old = m_label;
    // Stored before the signal, so a slot that calls label() reads the new caption.
    m_label = label;
    m_buttonlabel->setText(label);
    emit propertyChange(QStringLiteral("label"), old, label);
}

void SmallButton::setColor(quint32 rgb)
{
    if (rgb == m_color)
        return;
    const quint32 old = m_color;
    m_color = rgb;
    m_buttonlabel->setColor(rgb);
    emit propertyChange(QStringLiteral("color"), old, rgb);
}

QSize SmallButton::sizeHint() const
{
    return {Size::GetHeight(70), Size::GetHeight(60)};
}

void SmallButton::placeCaption()
{
    // As wide as the button, at its own height, in the middle.
    const int height = m_buttonlabel->height();
    // A 30 pixel label in a 60 pixel button starts at y = 15; a label taller than the button gets
    // a negative y and sticks out equally above and below.
    m_buttonlabel->setGeometry(0, (this->height() - height) / 2, width(), height);
}

void SmallButton::resizeEvent(QResizeEvent*)
{
    // Only a label without any width gets one here; after that placeCaption keeps the width in
    // step and leaves the label's height alone.
    if (m_buttonlabel->width() == 0)
        m_buttonlabel->resize(width(), 0);
    placeCaption();
}

void SmallButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // 1 pixel clear on every side; the outline's half-pixel offset keeps it crisp.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0, QColor(0xCC, 0xCC, 0xCC, 217));
    fill.setColorAt(1, QColor(0xFF, 0xFF, 0xFF, 217));
    QLinearGradient outline(0, box.top(), 0, box.bottom());
    outline.setColorAt(0, QColor(0xCC, 0xCC, 0xCC));
    outline.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QPen(QBrush(outline), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 2, 2);
}

void SmallButton::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears the flag, which cancels the tap.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SmallButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the signal, so a slot that runs its own event loop finds the button at rest.
    m_pressed = false;
    event->accept();
    if (tap)
        emit clicked();
}
