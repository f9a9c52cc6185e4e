/*
 * Turns one room record into texts and colours at fixed places and draws them with the caller's
 * painter. The constructor lays out the boxes, setData fills in the values and setWidth gives the
 * name its box; paint only reads that state, so it shows a full row once both have been called.
 * Scaled icons are kept in Qt's application-wide pixmap cache, not in the row. Selection changes
 * nothing but the border.
 */
#include "lobby/roomitem_shuping.h"

#include <algorithm>

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include "app/Size.h"
#include "app/image.h"
#include "platform/Loose.h"
#include "room/RoomRecord.h"
#include "skins/TextLabel.h"

namespace {

int H(double v) { return Size::GetHeight(v); }

QString column(const std::shared_ptr<RoomRecord>& r, const char* name)
{
    return r ? Loose::asText(r->value(QLatin1String(name))) : QString();
}

// A text field keeps 2 pixels clear left of its text, as every label of the screens does.
constexpr int Gutter = 2;
// The status colour before the first record and again after a null one; a real record replaces it
// with green or red.
constexpr quint32 StatusColor = 0xFFCC00;

} // namespace

roomitem_shuping::roomitem_shuping()
    : m_icontype(H(10), H(10), H(28), H(38))
{
    // Positions are worked out once, each from the fields placed before it.
    const int lineHeight = int(H(26) * 1.4);
    // The width stays 0 until setWidth is called, and paintField skips an empty box, so a row
    // without a width draws no name.
    m_labelroomname = field(0xFFFFFF, H(26), QString(), QRect(m_icontype.x() + m_icontype.width(), H(12), 0, lineHeight));

    const int small = int(H(22) * 1.4);
    // The second line hangs below the icon. If H left its numbers unchanged, y would be 10 + 38 +
    // 5 = 53 and the text height int(22 * 1.4) = 30, ending at 83 inside the row's 90.
    const int y = m_icontype.y() + m_icontype.height() + H(5);
    const int captionWidth = H(60);
    m_captions[0] = field(0xCCCCCC, H(22), QStringLiteral("等级："), QRect(m_icontype.x(), y, captionWidth, small));
    // QRect::right() is the last pixel inside the box, x + width - 1, hence the + 1 that makes the
    // next box touch this one: a caption at 10 that is 60 wide has right() 69, and its value
    // starts at 70.
    m_labeldengji = field(0x33CCFF, H(22), QString(), QRect(m_captions[0].m_geometry.right() + 1, y, Size::GetWidth(90), small));
    m_captions[1] = field(0xCCCCCC, H(22), QStringLiteral("人数："),
                          QRect(m_labeldengji.m_geometry.right() + 1, y, captionWidth, small));
    m_labelzaixian = field(0xFFCC00, H(22), QString(), QRect(m_captions[1].m_geometry.right() + 1, y, H(62), small));
    m_captions[2] = field(0xCCCCCC, H(22), QStringLiteral("状态："),
                          QRect(m_labelzaixian.m_geometry.right() + 1, y, captionWidth, small));
    m_labelstatus = field(StatusColor, H(22), QString(), QRect(m_captions[2].m_geometry.right() + 1, y, H(120), small));
}

roomitem_shuping::Field roomitem_shuping::field(quint32 color, int fontSize, const QString& text, const QRect& geometry)
{
    Field f;
    f.m_color = color;
    f.m_fontSize = fontSize;
    f.m_text = text;
    f.m_geometry = geometry;
    return f;
}

void roomitem_shuping::setData(const std::shared_ptr<RoomRecord>& r)
{
    m_data = r;
    // This runs before the null test because column() returns an empty text for a null record.
    m_labelroomname.m_text = column(r, "RoomName");
    if (!r) {
        m_iconPicture.clear();
        m_labeldengji.m_text.clear();
        m_labelzaixian.m_text.clear();
        m_labelstatus.m_text.clear();
        m_labelstatus.m_color = StatusColor;
        return;
    }
    // Only a room marked exactly "0" is a text room; anything else counts as voice.
    m_iconPicture = column(r, "AudioType") == QLatin1String("0") ? image::wenzi() : image::mai();
    m_labeldengji.m_text = QStringLiteral("LV ") + column(r, "InSLevel") + QLatin1Char('-') + column(r, "InBLevel");
    m_labelzaixian.m_text = column(r, "OnlineCount") + QLatin1Char('/') + column(r, "MaxUser");
    // Step "0" means waiting, in green; another value goes into the day text as it stands, so "3"
    // gives "第3天" in red.
    const QString step = column(r, "Step");
    if (step == QLatin1String("0")) {
        m_labelstatus.m_text = QStringLiteral("等待开始");
        m_labelstatus.m_color = 0x00FF00;
    } else {
        m_labelstatus.m_text = QStringLiteral("第") + step + QStringLiteral("天");
        m_labelstatus.m_color = 0xFF0000;
    }
}

void roomitem_shuping::setWidth(int width)
{
    m_width = std::max(0, width);
    // The name takes the rest of the first line and is cut at the row's right edge.
    m_labelroomname.m_geometry.setWidth(std::max(0, m_width - m_icontype.width()));
}

int roomitem_shuping::height() const
{
    return H(90);
}

QPixmap roomitem_shuping::icon() const
{
    if (m_iconPicture.isEmpty())
        return {};
    // The cache is shared with the rest of the application, so the key has a prefix of its own,
    // and the box size is part of it because the stored pixmap is already scaled. An evicted entry
    // is simply loaded and scaled again; a picture that fails to load is not stored, so the next
    // call tries it again.
    const QString key = QStringLiteral("roomitem_shuping:%1:%2x%3")
                            .arg(m_iconPicture)
                            .arg(m_icontype.width())
                            .arg(m_icontype.height());
    QPixmap scaled;
    if (!QPixmapCache::find(key, &scaled)) {
        const QPixmap picture(m_iconPicture);
        if (picture.isNull())
            return {};
        scaled = picture.scaled(m_icontype.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(key, scaled);
    }
    return scaled;
}

QSize roomitem_shuping::sizeHint() const
{
    return {m_labelstatus.m_geometry.right() + H(10), height()};
}

void roomitem_shuping::paintField(QPainter* painter, const Field& field)
{
    if (field.m_text.isEmpty() || field.m_geometry.isEmpty())
        return;
    QFont font(TextLabel::FontFamily);
    // QFont accepts only pixel sizes above zero, so a size scaled down to 0 is raised to 1.
    font.setPixelSize(std::max(1, field.m_fontSize));
    painter->setFont(font);
    painter->setPen(QColor::fromRgb(field.m_color & 0xFFFFFF));
    // One line, no wrap: what does not fit is cut at the field's right edge.
    const QRect box = field.m_geometry.adjusted(Gutter, 0, 0, 0);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, field.m_text);
}

void roomitem_shuping::paint(QPainter* painter) const
{
    const int h = height();
    painter->save();
    // Intersecting keeps a clip the caller has already set. It also ends the name at the row's
    // edge: its box starts right of the icon's margin and so reaches past the row by that margin.
    painter->setClipRect(QRect(0, 0, m_width, h), Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_selected ? QColor(0x9A, 0xAD, 0xC0) : QColor(0x66, 0x66, 0x66));
    // A stroke lies half on each side of its path. With the 3 pixel inset below, the selected
    // border of 5 reaches 2.5 outwards and stays half a pixel inside the left, top and right
    // edges.
    pen.setWidthF(m_selected ? 5 : 3);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(3);
    painter->setPen(pen);
    painter->setBrush(QColor(0x00, 0x00, 0x33, int(0.3 * 255)));
    // Corner ellipse 20 × 20, i.e. radius 10.
    painter->drawRoundedRect(QRectF(3, 3, m_width - 6, h - 3), 10, 10);
    painter->setRenderHint(QPainter::Antialiasing, false);

    const QPixmap picture = icon();
    if (!picture.isNull())
        painter->drawPixmap(m_icontype.topLeft(), picture);
    paintField(painter, m_labelroomname);
    for (const Field& caption : m_captions)
        paintField(painter, caption);
    paintField(painter, m_labeldengji);
    paintField(painter, m_labelzaixian);
    paintField(painter, m_labelstatus);
    painter->restore();
}
