// Pictures of the application core's shared widgets: the room-kind icons of the room list.
#include <QPainter>
#include <QPainterPath>

#include "Paint.h"
#include "Picture.h"

namespace {

// A text room: a speech bubble with lines of text.
QImage textRoom()
{
    QImage image = Paint::blank(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 4, 36, 26), 7, 7);
    bubble.moveTo(10, 29);
    bubble.lineTo(8, 38);
    bubble.lineTo(18, 29);
    p.fillPath(bubble, QColor(70, 150, 230));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawPath(bubble);
    p.setFont(Paint::font(18));
    p.drawText(QRect(2, 4, 36, 26), Qt::AlignCenter, QStringLiteral("文"));
    return image;
}

// A voice room: a microphone.
QImage voiceRoom()
{
    QImage image = Paint::blank(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 180, 90));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(QRectF(1, 1, 38, 38));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(15, 7, 10, 17), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(11, 12, 18, 16), 180 * 16, 180 * 16);
    p.drawLine(QPointF(20, 28), QPointF(20, 33));
    p.drawLine(QPointF(15, 33), QPointF(25, 33));
    return image;
}

const Picture::Add pictures{
    {QStringLiteral("images/2015/hall/wenzi.png"), textRoom},
    {QStringLiteral("images/2015/hall/mai.png"), voiceRoom},
};

} // namespace
