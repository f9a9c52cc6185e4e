/*
 * Paints the whole view black and then the centred picture, fitted anew to the current size at
 * each paint.
 */
#include "app/shell/SplashView.h"

#include <QPainter>

SplashView::SplashView(const QString& picture, QWidget* parent)
    : QWidget(parent)
    , m_picture(picture)
{
}

QRect SplashView::pictureRect() const
{
    if (m_picture.isNull())
        return QRect();
    QSize fitted = m_picture.size();
    // A 640×960 picture in a 1080×1920 view becomes 1080×1620 and starts at y = 150.
    fitted.scale(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void SplashView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!m_picture.isNull())
        p.drawPixmap(pictureRect(), m_picture);
}
