// Pictures of the button skins: the two pairs of push-button backgrounds, the sixteen
// role-action buttons, the radio mark and the sign-in screen's two check boxes.
#include <QPainter>
#include <QPainterPath>

#include "Paint.h"
#include "Picture.h"

namespace {

// A glossy push-button background without text: the skins draw the label over it.
QImage buttonBackground(QColor top, QColor bottom)
{
    QImage image = Paint::panel(128, 60, top, bottom, QString(), Qt::white, 14);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath gloss;
    // Covers y 4 to 26 of 60 and leaves 6 pixels at either side, so the shine stays inside the
    // outline.
    gloss.addRoundedRect(QRectF(6, 4, 116, 22), 10, 10);
    p.fillPath(gloss, QColor(255, 255, 255, 60));
    return image;
}

// A role-action button: the action's name on a badge in the action's colour.
QImage roleAction(const QString& caption, QColor colour)
{
    QImage image = Paint::blank(100, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Insetting by 1.5 keeps the 2 pixel outline whole: it reaches from 0.5 to 99.5 across and to
    // 47.5 down.
    shape.addRoundedRect(QRectF(1.5, 1.5, 97, 45), 10, 10);
    QLinearGradient fill(0, 0, 0, 48);
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(0.5, colour);
    fill.setColorAt(1, colour.darker(160));
    p.fillPath(shape, fill);
    p.setPen(QPen(QColor(255, 230, 160), 2));
    p.drawPath(shape);
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(6, 4, 88, 16), 7, 7);
    p.fillPath(gloss, QColor(255, 255, 255, 50));
    p.setFont(Paint::font(24));
    // The dark copy, 1 right and 2 down, must come before the white text or it would lie over it.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QRect(1, 2, 100, 48), Qt::AlignCenter, caption);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 100, 48), Qt::AlignCenter, caption);
    return image;
}

// Both states share the ring, so swapping the pictures moves nothing; selected only adds the dot
// inside it.
QImage radioMark(bool selected)
{
    QImage image = Paint::blank(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 230, 230), 3));
    p.setBrush(QColor(30, 30, 40, 200));
    p.drawEllipse(QPointF(24, 24), 19, 19);
    if (selected) {
        // The gradient's centre sits 3 pixels up and left of the dot's, which puts the bright spot
        // off-centre. Past its radius of 12 the last colour carries on, as at the dot's far side,
        // about 15 away.
        QRadialGradient dot(QPointF(21, 21), 12);
        dot.setColorAt(0, QColor(255, 230, 120));
        dot.setColorAt(1, QColor(255, 150, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QPointF(24, 24), 11, 11);
    }
    return image;
}

// A sign-in check box: a square, ticked or empty, followed by its caption.
QImage checkBox(const QString& caption, bool ticked)
{
    QImage image = Paint::blank(123, 27);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, 3, 21, 21);
    p.setPen(QPen(QColor(235, 235, 235), 2));
    p.setBrush(ticked ? QColor(40, 140, 60) : QColor(20, 20, 30, 180));
    p.drawRoundedRect(box, 3, 3);
    if (ticked) {
        QPainterPath tick;
        tick.moveTo(6, 13);
        tick.lineTo(11, 19);
        tick.lineTo(20, 7);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The green brush is still set, and drawPath() would fill the open tick as a triangle.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    p.setFont(Paint::font(17, false));
    p.setPen(Qt::white);
    // Starting at 30 leaves 7 pixels after the box, which ends at 23; four characters at 17 pixels
    // need about 68 of the 93.
    p.drawText(QRect(30, 0, 93, 27), Qt::AlignVCenter | Qt::AlignLeft, caption);
    return image;
}

// name is the ASCII stem of the file name and caption the UTF-8 text drawn on the button. The
// unnamed namespace keeps this type apart from the Role of the seat pictures.
struct Role {
    const char* name;
    const char* caption;
    QColor colour;
};

// Must stand above roleButtons: objects in one file are built in order, and that constructor reads
// this table.
const Role roles[] = {
    {"aimu", "爱慕", QColor(220, 80, 150)},    {"chuimian", "催眠", QColor(120, 70, 190)},
    {"duyao", "毒药", QColor(40, 120, 60)},    {"jicheng", "继承", QColor(200, 150, 30)},
    {"jingzhang", "警长", QColor(210, 160, 20)}, {"jiuyao", "解药", QColor(40, 160, 120)},
    {"qiangbi", "枪毙", QColor(150, 30, 30)},  {"qinglv", "情侣", QColor(240, 100, 130)},
    {"sharen", "杀人", QColor(200, 30, 30)},   {"shouhu", "守护", QColor(40, 100, 200)},
    {"toupiao", "投票", QColor(230, 120, 20)}, {"yanren", "验人", QColor(100, 60, 170)},
    {"zhanwei", "占位", QColor(110, 110, 120)}, {"zhichi", "支持", QColor(30, 140, 150)},
    {"zhuren", "主人", QColor(140, 90, 50)},   {"zuzhou", "诅咒", QColor(70, 20, 80)},
};

// Each row gives two pictures: aimu becomes images/2015/room/aimu.png and aimu_hover.png, the
// second a darkened repaint of the first.
std::vector<Picture> rolePictures()
{
    std::vector<Picture> pictures;
    for (const Role& role : roles) {
        const QString base = QStringLiteral("images/2015/room/") + QLatin1String(role.name);
        const QString caption = QString::fromUtf8(role.caption);
        const QColor colour = role.colour;
        // Captured by value, because the painting happens after this loop's variables are gone.
        pictures.push_back({base + QStringLiteral(".png"), [caption, colour] { return roleAction(caption, colour); }});
        // Darkening covers the finished button, text included: a factor of 160 divides brightness
        // by 1.6, so white 255 becomes about 159.
        pictures.push_back({base + QStringLiteral("_hover.png"),
                            [caption, colour] { return Paint::darker(roleAction(caption, colour), 160); }});
    }
    return pictures;
}

// Each _over entry repeats the colours of the entry before it, so a colour change has to be made
// in both.
const Picture::Add buttons{
    {QStringLiteral("Images/2016/anniu.png"), [] { return buttonBackground(QColor(236, 150, 50), QColor(170, 80, 20)); }},
    {QStringLiteral("Images/2016/anniu_over.png"),
     [] { return Paint::darker(buttonBackground(QColor(236, 150, 50), QColor(170, 80, 20)), 160); }},
    {QStringLiteral("Images/2016/anniu2.png"), [] { return buttonBackground(QColor(90, 130, 220), QColor(35, 55, 140)); }},
    {QStringLiteral("Images/2016/anniu2_over.png"),
     [] { return Paint::darker(buttonBackground(QColor(90, 130, 220), QColor(35, 55, 140)), 160); }},
    {QStringLiteral("images/2015/hall/radiobutton.png"), [] { return radioMark(false); }},
    {QStringLiteral("images/2015/hall/radiobutton_selected.png"), [] { return radioMark(true); }},
    {QStringLiteral("images/2015/login/jizhumima0.png"), [] { return checkBox(QStringLiteral("记住密码"), false); }},
    {QStringLiteral("images/2015/login/jizhumima1.png"), [] { return checkBox(QStringLiteral("记住密码"), true); }},
    {QStringLiteral("images/2015/login/shengliuliang0.png"), [] { return checkBox(QStringLiteral("省流量"), false); }},
    {QStringLiteral("images/2015/login/shengliuliang1.png"), [] { return checkBox(QStringLiteral("省流量"), true); }},
};

// The role-action pictures follow one pattern, so they are registered from the table.
const struct RoleButtons {
    RoleButtons()
    {
        for (Picture& picture : rolePictures())
            Picture::all().push_back(std::move(picture));
    }
} roleButtons;

} // namespace
