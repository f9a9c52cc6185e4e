#include "platform/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

ImageView::ImageView(const QString& source, Scale scale, QWidget* parent)
    : ImageView(parent)
{
    m_scale = scale;
    setSource(source);
}

void ImageView::setSource(const QString& source)
{
    m_source = source;
    setPixmap(QPixmap(source));
}

void ImageView::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    update();
}

void ImageView::setScale(Scale scale)
{
    m_scale = scale;
    update();
}

QRect ImageView::pictureRect() const
{
    if (m_pixmap.isNull())
        return QRect();
    if (m_scale == Scale::Stretch)
        return rect();
    QSize fitted = m_pixmap.size();
    fitted.scale(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void ImageView::paintEvent(QPaintEvent*)
{
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(pictureRect(), m_pixmap);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
