#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// Drawing helpers shared by the picture files.
namespace Paint {
// The pictures' typeface at a size in pixels, bold unless asked otherwise.
QFont font(int pixels, bool bold = true);
// A transparent picture to draw on.
QImage blank(int width, int height);
// A vertical gradient panel with rounded corners and an optional centred caption.
QImage panel(int width, int height, QColor top, QColor bottom, const QString& caption = QString(),
             QColor textColor = Qt::white, int radius = 12);
// The same picture, darker: what a pressed button shows.
QImage darker(const QImage& image, int factor = 140);
} // namespace Paint
