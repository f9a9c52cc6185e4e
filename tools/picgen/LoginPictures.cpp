/*
 * Paints the sign-in screen's artwork and two full-size night backdrops. A static table ties each
 * path to a paint function, which runs only when the generator calls it, once the Qt application
 * that text drawing needs exists. Both backdrops come from one scene painter and differ in sky
 * colours and in the title lettering. The board, input box and captions are separate pictures.
 */
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "Paint.h"
#include "Picture.h"

namespace {

// A night sky with a moon and a dark village: the backdrop of the sign-in screen and the view.
QImage nightScene(int width, int height, QColor top, QColor bottom)
{
    // The pixels start uninitialised, but the sky gradient below covers every one of them.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // The fixed multipliers scatter the stars yet give the same sky on every run. At 640 by 960,
    // star 7 lands at x 679 % 640 = 39 and y 371, within the upper half.
    for (int i = 0; i < 60; ++i)
        p.drawEllipse(QPointF((i * 97) % width, (i * 53) % (height / 2)), 1.5, 1.5);
    QRadialGradient moon(width * 0.75, height * 0.16, width * 0.12);
    moon.setColorAt(0, QColor(255, 252, 230));
    moon.setColorAt(1, QColor(250, 225, 150));
    p.setBrush(moon);
    p.drawEllipse(QPointF(width * 0.75, height * 0.16), width * 0.12, width * 0.12);
    p.setBrush(QColor(8, 6, 14));
    // The step is width / 8, so a width below 8 would never advance. At 640 by 960 the house at x
    // 80 adds 2960 % 60 = 20 to the base height of 192, so it spans y 748 to 960.
    for (int x = 0; x < width; x += width / 8)
        p.drawRect(x, height - height / 5 - (x * 37 % 60), width / 9, height / 5 + (x * 37 % 60));
    return image;
}

QImage title()
{
    QImage image = nightScene(640, 960, QColor(12, 16, 44), QColor(70, 24, 56));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(Paint::font(84));
    // The shadow goes down first, 4 pixels right and below, so that the red lettering lies over
    // it.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRect(4, 184, 640, 140), Qt::AlignCenter, QStringLiteral("狼人杀"));
    p.setPen(QColor(225, 40, 40));
    p.drawText(QRect(0, 180, 640, 140), Qt::AlignCenter, QStringLiteral("狼人杀"));
    return image;
}

// The sign-in panel: a dark wooden board with a title band.
QImage loginPanel()
{
    // The empty caption leaves the panel bare, because the title belongs in the band near the top,
    // not in the middle.
    QImage image = Paint::panel(494, 362, QColor(92, 58, 34), QColor(52, 30, 18), QString(), Qt::white, 20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 0, 0, 70));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(24, 20, 446, 64), 14, 14);
    p.setFont(Paint::font(34));
    p.setPen(QColor(255, 214, 120));
    p.drawText(QRect(0, 20, 494, 64), Qt::AlignCenter, QStringLiteral("用户登录"));
    return image;
}

QImage caption(int width, int height, const QString& text, QColor color)
{
    QImage image = Paint::blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(Paint::font(height - 2));
    p.setPen(color);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

QImage inputBox()
{
    QImage image = Paint::blank(240, 36);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 0, 0, 120));
    p.setPen(QPen(QColor(200, 160, 100), 2));
    p.drawRoundedRect(QRectF(1, 1, 238, 34), 8, 8);
    return image;
}

QImage forgotten()
{
    QImage image = caption(89, 19, QStringLiteral("忘记密码?"), QColor(150, 220, 255));
    // caption() has ended its own painter by now, so a new one may open on the image.
    QPainter p(&image);
    p.setPen(QPen(QColor(150, 220, 255), 1));
    p.drawLine(4, 18, 85, 18);
    return image;
}

const Picture::Add pictures{
    {QStringLiteral("Images/2015/bg.jpg"), title},
    {QStringLiteral("Images/2015/roombg.jpg"), [] { return nightScene(640, 960, QColor(6, 8, 24), QColor(36, 14, 30)); }},
    {QStringLiteral("images/2015/login/bg.png"), loginPanel},
    {QStringLiteral("images/2015/login/zhanghao.png"), [] { return caption(63, 20, QStringLiteral("账号"), QColor(255, 230, 180)); }},
    {QStringLiteral("images/2015/login/mima.png"), [] { return caption(63, 20, QStringLiteral("密码"), QColor(255, 230, 180)); }},
    {QStringLiteral("images/2015/login/shurukuang.png"), inputBox},
    {QStringLiteral("images/2015/login/wangjimima.png"), forgotten},
    {QStringLiteral("images/2015/login/login.png"),
     [] { return Paint::panel(178, 69, QColor(255, 190, 60), QColor(210, 110, 20), QStringLiteral("登 录")); }},
    {QStringLiteral("images/2015/login/reg.png"),
     [] { return Paint::panel(178, 69, QColor(90, 200, 120), QColor(30, 130, 60), QStringLiteral("注 册")); }},
};

} // namespace
