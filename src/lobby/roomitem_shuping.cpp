#include "lobby/roomitem_shuping.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/image.h"
#include "platform/Loose.h"
#include "room/RoomRecord.h"

namespace {

int H(double v) { return Size::GetHeight(v); }

QString column(const std::shared_ptr<RoomRecord>& r, const char* name)
{
    return r ? Loose::asText(r->value(QLatin1String(name))) : QString();
}

} // namespace

roomitem_shuping::roomitem_shuping(QWidget* parent)
    : QWidget(parent)
    , m_icontype(new QLabel(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(H(90));

    // Positions are worked out once, each from the children placed before it.
    m_icontype->setGeometry(H(10), H(10), H(28), H(38));
    m_icontype->setScaledContents(true);

    m_labelroomname = makeField(0xFFFFFF, H(26), QString());
    const int lineHeight = int(H(26) * 1.4);
    m_labelroomname->setGeometry(m_icontype->x() + m_icontype->width(), H(12), width(), lineHeight);

    const int small = int(H(22) * 1.4);
    const int y = m_icontype->y() + m_icontype->height() + H(5);
    auto* dengjiCaption = makeField(0xCCCCCC, H(22), QStringLiteral("等级："));
    dengjiCaption->setGeometry(m_icontype->x(), y, H(60), small);
    m_labeldengji = makeField(0x33CCFF, H(22), QStringLiteral("wW"));
    m_labeldengji->setGeometry(dengjiCaption->geometry().right() + 1, y, Size::GetWidth(90), small);
    auto* zaixianCaption = makeField(0xCCCCCC, H(22), QStringLiteral("人数："));
    zaixianCaption->setGeometry(m_labeldengji->geometry().right() + 1, y, dengjiCaption->width(), small);
    m_labelzaixian = makeField(0xFFCC00, H(22), QStringLiteral("wW"));
    m_labelzaixian->setGeometry(zaixianCaption->geometry().right() + 1, y, H(62), small);
    auto* statusCaption = makeField(0xCCCCCC, H(22), QStringLiteral("状态："));
    statusCaption->setGeometry(m_labelzaixian->geometry().right() + 1, y, dengjiCaption->width(), small);
    m_labelstatus = makeField(0xFFCC00, H(22), QStringLiteral("wW"));
    m_labelstatus->setGeometry(statusCaption->geometry().right() + 1, y, H(120), small);
}

MyLabel* roomitem_shuping::makeField(quint32 color, int fontSize, const QString& text)
{
    auto* field = new MyLabel(this);
    field->setColor(color);
    field->setFontSize(fontSize);
    field->setText(text);
    return field;
}

void roomitem_shuping::setData(const std::shared_ptr<RoomRecord>& r)
{
    m_data = r;
    m_labelroomname->setText(column(r, "RoomName"));
    if (!r) {
        m_iconPicture.clear();
        m_icontype->clear();
        m_labeldengji->setText(QString());
        m_labelzaixian->setText(QString());
        m_labelstatus->setText(QString());
        update();
        return;
    }
    // Only a room marked exactly "0" is a text room; anything else counts as voice.
    m_iconPicture = column(r, "AudioType") == QLatin1String("0") ? image::wenzi() : image::mai();
    m_icontype->setPixmap(QPixmap(m_iconPicture));
    m_labeldengji->setText(QStringLiteral("LV ") + column(r, "InSLevel") + QLatin1Char('-') + column(r, "InBLevel"));
    m_labelzaixian->setText(column(r, "OnlineCount") + QLatin1Char('/') + column(r, "MaxUser"));
    const QString step = column(r, "Step");
    if (step == QLatin1String("0")) {
        m_labelstatus->setText(QStringLiteral("等待开始"));
        m_labelstatus->setColor(0x00FF00);
    } else {
        m_labelstatus->setText(QStringLiteral("第") + step + QStringLiteral("天"));
        m_labelstatus->setColor(0xFF0000);
    }
    update();
}

void roomitem_shuping::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize roomitem_shuping::sizeHint() const
{
    return {m_labelstatus->geometry().right() + H(10), H(90)};
}

void roomitem_shuping::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The name takes the rest of the first line and is cut at the row's right edge.
    m_labelroomname->resize(std::max(0, width() - m_icontype->width()), m_labelroomname->height());
}

void roomitem_shuping::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_selected ? QColor(0x9A, 0xAD, 0xC0) : QColor(0x66, 0x66, 0x66));
    pen.setWidthF(m_selected ? 5 : 3);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(3);
    painter.setPen(pen);
    painter.setBrush(QColor(0x00, 0x00, 0x33, int(0.3 * 255)));
    // Corner ellipse 20 × 20, i.e. radius 10.
    painter.drawRoundedRect(QRectF(3, 3, width() - 6, height() - 3), 10, 10);
}
