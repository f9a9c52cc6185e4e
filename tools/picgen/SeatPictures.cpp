// Pictures of the seat tiles: state icons, role icons (each carrying its role's name) and the two
// default avatars.
#include <optional>

#include <QPainter>
#include <QPainterPath>

#include "Paint.h"
#include "Picture.h"

namespace {

// A coloured tag filling the whole picture inside a white outline, with a white caption in its
// middle: round without a corner radius, else a box with rounded corners.
QImage tag(QSize size, QColor fill, qreal outline, std::optional<qreal> radius, int fontPixels,
           const QString& caption)
{
    QImage image = Paint::blank(size.width(), size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(QPen(Qt::white, outline));
    // The outline lies wholly inside the picture.
    const qreal inset = outline / 2;
    // The pen straddles the edge it follows: a 22 by 18 tag with outline 1 gets an edge from 0.5,
    // 0.5 to 21.5, 17.5.
    const QRectF edge = QRectF(image.rect()).adjusted(inset, inset, -inset, -inset);
    if (radius)
        p.drawRoundedRect(edge, *radius, *radius);
    else
        p.drawEllipse(edge);
    p.setPen(Qt::white);
    p.setFont(Paint::font(fontPixels));
    p.drawText(image.rect(), Qt::AlignCenter, caption);
    return image;
}

// A round badge with a short caption.
QImage badge(int side, QColor fill, const QString& caption)
{
    // Multiplying before dividing matters in integers: side 38 gives 418 / 20 = 20 pixels, whereas
    // 11 / 20 alone would be 0.
    return tag(QSize(side, side), fill, 2, std::nullopt, side * 11 / 20, caption);
}

QImage sheriff()
{
    QImage image = Paint::blank(26, 26);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    // Ten points 36 degrees apart alternate between the outer radius 12.5 and the inner 5.5. Point
    // 0 is at -90 degrees, which is straight up as y grows downward: 13, 0.5.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 5.5 : 12.5;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(13 + r * std::cos(a), 13 + r * std::sin(a));
        // The first point must open the path, or the star would gain a line from 0, 0.
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.fillPath(star, QColor(255, 200, 0));
    p.setPen(QPen(QColor(120, 70, 0), 1.2));
    p.drawPath(star);
    p.setFont(Paint::font(8));
    p.setPen(QColor(120, 40, 0));
    p.drawText(QRect(0, 8, 26, 12), Qt::AlignCenter, QStringLiteral("警"));
    return image;
}

QImage host()
{
    return tag(QSize(22, 18), QColor(230, 60, 60), 1, 3, 13, QStringLiteral("主"));
}

// The out mark: a red stamp across the avatar.
QImage out()
{
    QImage image = Paint::blank(116, 100);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Half-transparent black dims the avatar beneath without hiding it.
    p.fillRect(image.rect(), QColor(0, 0, 0, 120));
    // Moving the origin to the centre before turning makes the stamp rotate about its own middle;
    // the other order would swing it about the top left corner.
    p.translate(58, 50);
    p.rotate(-20);
    p.setPen(QPen(QColor(230, 30, 30), 4));
    p.drawRoundedRect(QRectF(-46, -20, 92, 40), 6, 6);
    p.setFont(Paint::font(28));
    p.drawText(QRectF(-46, -20, 92, 40), Qt::AlignCenter, QStringLiteral("出局"));
    return image;
}

QImage ranAway()
{
    QImage image = Paint::blank(114, 40);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(200, 120, 0, 210));
    p.setPen(Qt::white);
    p.setFont(Paint::font(22));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("逃跑"));
    return image;
}

QImage autoPlay()
{
    return tag(QSize(68, 55), QColor(30, 110, 200, 220), 2, 8, 22, QStringLiteral("托管"));
}

// The speaking mark: a microphone in a green bubble.
QImage speaking()
{
    QImage image = Paint::blank(36, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 190, 80));
    p.setPen(QPen(Qt::white, 1.5));
    p.drawRoundedRect(QRectF(1, 1, 34, 26), 8, 8);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(14, 5, 8, 12), 4, 4);
    p.setPen(QPen(Qt::white, 1.8));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock, so this is the lower
    // half of the oval. Its lowest point is at y 20, where the stand begins.
    p.drawArc(QRectF(11, 9, 14, 11), 180 * 16, 180 * 16);
    p.drawLine(QPointF(18, 20), QPointF(18, 24));
    return image;
}

// A default avatar: a head and shoulders on a coloured ground, with the sex written under it.
QImage person(QColor ground, QColor hair, const QString& caption, bool longHair)
{
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 120);
    g.setColorAt(0, ground.lighter(130));
    g.setColorAt(1, ground);
    // The gradient covers every pixel, which is why the image needs no clearing first.
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 190));
    p.drawEllipse(QRectF(38, 18, 44, 48));
    p.setBrush(hair);
    if (longHair) {
        p.drawRoundedRect(QRectF(32, 14, 56, 24), 12, 12);
        p.drawRect(QRectF(32, 26, 10, 40));
        p.drawRect(QRectF(78, 26, 10, 40));
    } else {
        // Half a turn from three o'clock keeps the upper half of the oval, y 14 to 30, as a short
        // cap of hair over the head.
        p.drawChord(QRectF(36, 14, 48, 32), 0, 180 * 16);
    }
    p.setBrush(ground.darker(160));
    // The body runs to y 130, past the picture's 120, so its lower corners are partly cut off and
    // it reads as shoulders.
    p.drawRoundedRect(QRectF(22, 70, 76, 60), 30, 30);
    p.setPen(Qt::white);
    p.setFont(Paint::font(16));
    p.drawText(QRect(0, 92, 120, 24), Qt::AlignCenter, caption);
    return image;
}

// One row per role: code becomes the file name, name the badge text in UTF-8, and wolf picks red
// over blue.
struct Role {
    int code;
    const char* name;
    bool wolf;
};

const Role roles[] = {
    {1, "狼", true},   {2, "预", false},  {3, "守", false},  {4, "巫", false},  {5, "民", false}, {6, "长", false},
    {7, "爱", false},  {8, "猎", false},  {9, "痴", false},  {10, "混", false}, {12, "笛", false}, {13, "僧", false},
    {14, "情", false}, {15, "梦", false}, {16, "白", true},  {21, "仆", false}, {30, "天", false}, {31, "熊", false},
    {32, "仙", false}, {33, "咒", false}, {34, "野", false}, {35, "大", true},
};

std::vector<Picture> rolePictures()
{
    std::vector<Picture> list;
    for (const Role& role : roles) {
        const QColor fill = role.wolf ? QColor(200, 30, 30) : QColor(40, 120, 220);
        const QString caption = QString::fromUtf8(role.name);
        // Code 1 yields identity/1.png with a red badge. The lambda copies fill and caption, since
        // both are gone when it runs later.
        list.push_back({QStringLiteral("Images/new/room/identity/%1.png").arg(role.code),
                        [fill, caption] { return badge(38, fill, caption); }});
    }
    return list;
}

const Picture::Add pictures{
    {QStringLiteral("Images/new/room/jingzhang.png"), sheriff},
    {QStringLiteral("Images/new/room/fangzhu.png"), host},
    {QStringLiteral("Images/new/room/chuju.png"), out},
    {QStringLiteral("Images/new/room/taopao.png"), ranAway},
    {QStringLiteral("Images/new/room/tuoguan.png"), autoPlay},
    {QStringLiteral("Images/2015/room/say.png"), speaking},
    {QStringLiteral("Images/new/room/avatarboy.png"),
     [] { return person(QColor(50, 110, 190), QColor(50, 35, 20), QStringLiteral("男"), false); }},
    {QStringLiteral("Images/new/room/avatargirl.png"),
     [] { return person(QColor(200, 80, 140), QColor(60, 30, 20), QStringLiteral("女"), true); }},
};

// Adds the table's badges during static initialisation, so they are in the list before main()
// reads it. The returned list is a temporary, so its elements can be moved out.
struct RoleAdder {
    RoleAdder()
    {
        for (Picture& picture : rolePictures())
            Picture::all().push_back(std::move(picture));
    }
} roleAdder;

} // namespace
