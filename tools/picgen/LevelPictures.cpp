// The level badges of the player panel and the personal centre: one per level text that the
// level rule gives, a shield whose colour climbs with the level and the number on it.
#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "Paint.h"
#include "Picture.h"

namespace {

// Badges are drawn up to this level; a higher level has no picture, and its place stays empty.
constexpr int HighestLevel = 120;

QImage levelBadge(int level)
{
    QImage image = Paint::blank(44, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Bronze, silver, gold, then violet every 30 levels.
    static const QColor tiers[] = {QColor(176, 110, 60), QColor(150, 160, 175), QColor(225, 175, 40),
                                   QColor(150, 80, 210)};
    const QColor colour = tiers[std::min(3, (level - 1) / 30)];
    QPainterPath shield;
    shield.moveTo(22, 2);
    shield.lineTo(40, 8);
    shield.lineTo(38, 26);
    shield.quadTo(34, 36, 22, 42);
    shield.quadTo(10, 36, 6, 26);
    shield.lineTo(4, 8);
    shield.closeSubpath();
    p.fillPath(shield, colour);
    p.setPen(QPen(colour.darker(160), 2));
    p.drawPath(shield);
    p.setPen(Qt::white);
    p.setFont(Paint::font(level >= 100 ? 14 : 18));
    p.drawText(QRect(4, 6, 36, 30), Qt::AlignCenter, QString::number(level));
    return image;
}

std::vector<Picture> levelBadges()
{
    std::vector<Picture> badges;
    for (int level = 1; level <= HighestLevel; ++level)
        badges.push_back({QStringLiteral("Images/level/%1.png").arg(level), [level] { return levelBadge(level); }});
    return badges;
}

const Picture::Add pictures{levelBadges()};

} // namespace
