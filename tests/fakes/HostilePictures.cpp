#include "HostilePictures.h"

#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

QByteArray encoded(const QImage& image, const char* format, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

void appendLittleEndian16(QByteArray& bytes, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), 2);
}

void appendLittleEndian32(QByteArray& bytes, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&le), 4);
}

} // namespace

QByteArray HostilePictures::png(QSize size, int noisyRows)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0, 200, 0));
    QRandomGenerator random(7);
    for (int y = 0; y < std::min(noisyRows, size.height()); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = random.generate();
    }
    return encoded(image, "png", false);
}

QByteArray HostilePictures::progressiveJpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 200, 0));
    return encoded(image, "jpeg", true);
}

QByteArray HostilePictures::repeatedScans(const QByteArray& jpeg, qsizetype bytes)
{
    // Coded data never holds 0xFF 0xDA (a 0xFF there is followed by a zero), so the last one is
    // the last scan's header; the scan runs to the end-of-picture marker.
    const qsizetype lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = jpeg.size() - 2;
    const QByteArray scan = jpeg.mid(lastScan, end - lastScan);
    QByteArray out = jpeg.left(end);
    while (out.size() + scan.size() + 2 <= bytes)
        out += scan;
    return out + jpeg.right(2);
}

QByteArray HostilePictures::icoHolding(const QByteArray& png, int claimedSide)
{
    QByteArray ico;
    appendLittleEndian16(ico, 0);  // reserved
    appendLittleEndian16(ico, 1);  // an icon
    appendLittleEndian16(ico, 1);  // one picture
    // The directory entry: a side of 256 is written as 0.
    ico.append(char(claimedSide % 256));
    ico.append(char(claimedSide % 256));
    ico.append(char(0));  // colours
    ico.append(char(0));  // reserved
    appendLittleEndian16(ico, 1);   // planes
    appendLittleEndian16(ico, 32);  // bits per pixel
    appendLittleEndian32(ico, quint32(png.size()));
    appendLittleEndian32(ico, 6 + 16);
    return ico + png;
}
