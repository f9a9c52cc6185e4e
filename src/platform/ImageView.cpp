/*
 * Draws one picture scaled into a widget and puts off decoding it. Setting a source reads the size
 * from the header, which is enough for pictureRect to place the picture; the first paint or call
 * of pixmap() then decodes it. m_decoded tells whether m_pixmap or m_sourceSize counts.
 */
#include "platform/ImageView.h"

#include <QImageReader>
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

void ImageView::setSource(const QString& source, Sharing sharing)
{
    m_source = source;
    m_sharing = sharing;
    m_sourceSize = QImageReader(source).size();
    // A picture whose header tells no size is decoded at once, as before.
    m_decoded = !m_sourceSize.isValid();
    m_pixmap = m_decoded ? decode() : QPixmap();
    update();
}

void ImageView::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    m_decoded = true;
    update();
}

const QPixmap& ImageView::pixmap() const
{
    if (!m_decoded) {
        // Set even if decoding fails, so an unreadable file is not tried again at each paint.
        m_decoded = true;
        m_pixmap = decode();
    }
    return m_pixmap;
}

QPixmap ImageView::decode() const
{
    return m_sharing == Sharing::Shared ? QPixmap(m_source) : QPixmap::fromImage(QImageReader(m_source).read());
}

void ImageView::setScale(Scale scale)
{
    m_scale = scale;
    update();
}

QRect ImageView::pictureRect() const
{
    const QSize pictureSize = m_decoded ? m_pixmap.size() : m_sourceSize;
    if (pictureSize.isEmpty())
        return QRect();
    if (m_scale == Scale::Stretch)
        return rect();
    QSize fitted = pictureSize;
    // A 200x100 picture in a 100x100 view becomes 100x50 and lands at (0, 25).
    fitted.scale(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void ImageView::paintEvent(QPaintEvent*)
{
    // Calling pixmap() first fills m_pixmap, which the drawing below uses directly.
    if (pixmap().isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(pictureRect(), m_pixmap);
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the view and released there is no click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
