/*
 * Paints the splash back to front, sky, moon, skyline and then two lines of text, and registers it
 * for the generator to call later.
 */
#include <QPainter>
#include <QRadialGradient>

#include "Paint.h"
#include "Picture.h"

namespace {

// The splash: a moonlit night over a village skyline, with the game's name.
QImage splash()
{
    QImage image(640, 960, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 960);
    sky.setColorAt(0, QColor(10, 14, 40));
    sky.setColorAt(1, QColor(60, 20, 50));
    p.fillRect(image.rect(), sky);
    QRadialGradient moon(470, 220, 90);
    moon.setColorAt(0, QColor(255, 250, 220));
    moon.setColorAt(1, QColor(255, 230, 150));
    p.setBrush(moon);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(470, 220), 90, 90);
    p.setBrush(QColor(5, 5, 12));
    // At x 80, 2960 % 90 = 80 lifts the roof to y 680 and adds as much height, so each house still
    // ends at 960.
    for (int x = 0; x < 640; x += 80)
        p.drawRect(x, 760 - (x * 37 % 90), 70, 200 + (x * 37 % 90));
    QFont font = Paint::font(72);
    p.setFont(font);
    p.setPen(QColor(230, 40, 40));
    p.drawText(QRect(0, 380, 640, 120), Qt::AlignCenter, QStringLiteral("狼人杀"));
    // The painter holds its own copy of the font, so the new size needs another setFont().
    font.setPixelSize(28);
    p.setFont(font);
    p.setPen(QColor(220, 220, 220));
    p.drawText(QRect(0, 500, 640, 60), Qt::AlignCenter, QStringLiteral("正在加载…"));
    return image;
}

const Picture::Add pictures{
    {QStringLiteral("Images/2015/loadbg.jpg"), splash},
};

} // namespace
