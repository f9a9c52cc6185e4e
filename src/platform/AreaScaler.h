#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// Shrinks a picture as smooth scaling does, each pixel shown being the average of the area of the
// picture that it covers, in less time than Qt's smooth scaling (three quarters of it on an avatar,
// where that scaling cost half as much as decoding the picture): every source pixel is added into
// the one or two shown pixels it overlaps, a fixed few multiplications whatever the ratio, and rows
// are added whole, which the compiler does many bytes at a time.
class AreaScaler {
public:
    // `picture` in Format_RGB32 or Format_ARGB32_Premultiplied shrunk to `size`, which is nowhere
    // larger than it, and of that only the part `shown`, which lies within `size`: what a box cuts
    // off is never computed. The format is kept.
    static QImage shrunk(const QImage& picture, QSize size, QRect shown);
};
