/*
 * Supplies the stateless drawing steps the picture files combine: blank() gives the canvas,
 * panel() draws on one with font(), and darker() reworks a finished image into a separate copy.
 */
#include "Paint.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Paint {

QFont font(int pixels, bool bold)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the clearing is required.
    image.fill(Qt::transparent);
    return image;
}

QImage panel(int width, int height, QColor top, QColor bottom, const QString& caption, QColor textColor, int radius)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(1, 1, width - 2, height - 2), radius, radius);
    p.fillPath(shape, fill);
    p.setPen(QPen(bottom.darker(150), 2));
    p.drawPath(shape);
    if (!caption.isEmpty()) {
        // Half the height or a share of the width, whichever is less: 178 by 69 with 3 characters
        // gives min(34, 178 / 4 = 44) = 34.
        p.setFont(font(std::max(10, std::min(height / 2, width / std::max<int>(1, caption.size() + 1)))));
        p.setPen(textColor);
        p.drawText(image.rect(), Qt::AlignCenter, caption);
    }
    return image;
}

QImage darker(const QImage& image, int factor)
{
    // Unpremultiplied 32-bit pixels let the colour change while alpha stays as it was.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QColor c = QColor::fromRgba(line[x]).darker(factor);
            line[x] = qRgba(c.red(), c.green(), c.blue(), qAlpha(line[x]));
        }
    }
    return out;
}

} // namespace Paint
