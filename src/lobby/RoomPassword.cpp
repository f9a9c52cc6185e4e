/*
 * Asks for a room's password in a small popup that points at the widget it was opened for. open
 * stores the anchor, then places and shows the popup; confirm, Enter and cancel all run into
 * finish, which reports once through closed and deletes the object, so a popup serves one answer.
 * place works out position and arrow, and paintEvent draws from what it left in m_arrowX and
 * m_arrowUp.
 */
#include "lobby/RoomPassword.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/SmallButton.h"

namespace {
// The arrow's height and half the width of its base, in pixels.
constexpr int Arrow = 14;
constexpr int Padding = 10;
} // namespace

RoomPassword::RoomPassword(QWidget* parent)
    : QWidget(parent)
    , m_name(new MyLabel(this))
    , m_txtpwd(new QLineEdit(this))
    , m_confirm(new SmallButton(QStringLiteral("确定"), this))
    , m_cancel(new SmallButton(QStringLiteral("取消"), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    hide();

    auto* column = new QVBoxLayout(this);
    // Room for the arrow is kept above and below, because place decides later which side it is on.
    column->setContentsMargins(Padding, Padding + Arrow, Padding, Padding + Arrow);
    column->setAlignment(Qt::AlignHCenter);
    m_name->setMaximumWidth(Size::GetHeight(500));
    column->addWidget(m_name, 0, Qt::AlignHCenter);

    auto* field = new QHBoxLayout;
    field->setAlignment(Qt::AlignVCenter);
    auto* caption = new MyLabel(this);
    caption->setText(QStringLiteral("密码："));
    field->addWidget(caption, 0, Qt::AlignVCenter);
    m_txtpwd->setFixedWidth(150);
    m_txtpwd->setEchoMode(QLineEdit::Password);
    m_txtpwd->setStyleSheet(QStringLiteral("color: #FFFFFF; background: rgba(255,255,255,30);"
                                           " border: 1px solid #666666;"));
    field->addWidget(m_txtpwd, 0, Qt::AlignVCenter);
    column->addLayout(field);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Size::GetHeight(50));
    buttons->setAlignment(Qt::AlignHCenter);
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);

    connect(m_confirm, &SmallButton::clicked, this, &RoomPassword::OnConfirm);
    connect(m_cancel, &SmallButton::clicked, this, &RoomPassword::OnCancle);
    connect(m_txtpwd, &QLineEdit::returnPressed, this, &RoomPassword::OnConfirm);
}

void RoomPassword::setRoomName(const QString& name)
{
    m_roomName = name;
    m_name->setText(name);
    if (m_open)
        place();
}

void RoomPassword::open(QWidget* owner, const QRect& box)
{
    m_owner = owner;
    m_box = box;
    m_open = true;
    place();
    show();
    raise();
    m_txtpwd->setFocus();
}

void RoomPassword::place()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    adjustSize();
    const QSize size = sizeHint().expandedTo(minimumSizeHint());
    resize(size);
    int x = (host->width() - width()) / 2;
    int y = (host->height() - height()) / 2;
    // -1 means no arrow: without a visible owner the popup stays centred in its parent.
    m_arrowX = -1;
    if (m_owner && m_owner->isVisible()) {
        const QRect box = m_box.isValid() ? m_box : m_owner->rect();
        const QRect anchor(m_owner->mapTo(host, box.topLeft()), box.size());
        // Centred on the anchor but held inside the parent: in a parent 800 wide, a popup 300 wide
        // with the anchor's centre at 750 goes to 500, not 600, and m_arrowX becomes 250. The
        // inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
        x = std::clamp(anchor.center().x() - width() / 2, 0, std::max(0, host->width() - width()));
        // Below the anchor if it fits, else above; Arrow / 2 makes the popup overlap the anchor by
        // about 7 pixels.
        m_arrowUp = anchor.bottom() + height() <= host->height();
        y = m_arrowUp ? anchor.bottom() - Arrow / 2 : anchor.top() - height() + Arrow / 2;
        m_arrowX = anchor.center().x() - x;
    }
    move(x, std::max(0, y));
    update();
}

void RoomPassword::OnConfirm()
{
    finish(true, m_txtpwd->text());
}

void RoomPassword::OnCancle()
{
    finish(false, QString());
}

void RoomPassword::finish(bool commit, const QString& data)
{
    if (!m_open)
        return;
    // Cleared before the signal, so a slot that leads back here emits nothing a second time.
    m_open = false;
    hide();
    emit closed(commit, data);
    // The call may come from a child button's signal, so deletion waits for the event loop.
    deleteLater();
}

void RoomPassword::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, Arrow + 0.5, width() - 1, height() - 2 * Arrow - 1);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    if (m_arrowX >= 0) {
        // With 14 on each side, 16 from the edge keeps the arrow's base within the box.
        const double ax = std::clamp<double>(m_arrowX, 16, width() - 16);
        QPainterPath arrow;
        if (m_arrowUp) {
            arrow.moveTo(ax - Arrow, box.top());
            arrow.lineTo(ax, 0.5);
            arrow.lineTo(ax + Arrow, box.top());
        } else {
            arrow.moveTo(ax - Arrow, box.bottom());
            arrow.lineTo(ax, height() - 0.5);
            arrow.lineTo(ax + Arrow, box.bottom());
        }
        arrow.closeSubpath();
        // United into one outline, so no line is drawn between arrow and box.
        path = path.united(arrow);
    }
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.setBrush(QColor(0, 0, 0, int(0.8 * 255)));
    painter.drawPath(path);
}
