/*
 * Paints one card picture for each code during install and serves the finished PNG bytes from
 * memory, so requests cause no drawing.
 */
#include "DemoMoonCards.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "FakeWebService.h"

namespace {
const char* const codes[] = {"paoliu", "wuhui", "shenjing", "yuren", "fenshou", "ziwo"};
} // namespace

QByteArray DemoMoonCards::picture(const QString& code)
{
    // A card face: a night-blue card with a moon whose colour tells the codes apart. Drawn
    // without text, so it needs no fonts.
    QImage card(250, 353, QImage::Format_ARGB32);
    card.fill(QColor(0x1b, 0x24, 0x4a));
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xe8, 0xc8, 0x6a), 6));
    painter.drawRoundedRect(QRectF(6, 6, 238, 341), 18, 18);
    // The remainder lies between 0 and 359, the hue range of fromHsv, and the same code keeps its
    // colour.
    const int hue = static_cast<int>(qHash(code) % 360);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(hue, 120, 250));
    painter.drawEllipse(QPointF(125, 150), 70, 70);
    painter.setBrush(QColor(0x1b, 0x24, 0x4a));
    // A second disc in the card's own colour, moved right and up, covers part of the moon and
    // leaves a crescent.
    painter.drawEllipse(QPointF(160, 130), 62, 62);
    // Painting has to be finished before the image is encoded.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    card.save(&buffer, "PNG");
    return png;
}

void DemoMoonCards::install(FakeWebService& web)
{
    for (const char* code : codes) {
        const QByteArray bytes = picture(QString::fromLatin1(code));
        web.setPage(QByteArray("/game/images/newmoon/") + code + ".png", [bytes](const FakeRequest&) { return bytes; });
    }
}
