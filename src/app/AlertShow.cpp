/*
 * Builds, lays out, paints and closes one message box. The constructor makes the labels, the first
 * button and the timers; shownow then attaches the box to its owner, fills in the texts, adds the
 * remaining buttons and may start the closing timer. A tap goes through answer, which runs the
 * callback and then closes, while the timer and dismiss close without it. These paths meet in
 * closeBox, where m_open ensures that closing happens once. Changes to text or buttons end in
 * relayout, which recomputes the whole geometry.
 */
#include "app/AlertShow.h"

#include <algorithm>
#include <utility>

#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "app/MyLabel.h"
#include "app/Size.h"
#include "platform/Timer.h"
#include "skins/SkinButton.h"

namespace {

// Unscaled values of the box's layout.
constexpr int TitleLeft = 5;
constexpr int TitleWidth = 250;
constexpr int TitleMinHeight = 30;
constexpr int MessageSidePadding = 8;
constexpr int MessageGap = 20;

} // namespace

AlertShow::AlertShow(QWidget* parent)
    : QWidget(parent)
    , m_txttitle(new MyLabel(this))
    , m_txt(new MyLabel(this))
    , m_btnGroup(new QWidget(this))
    , m_timer(new Timer(1000, 5, this))
    , m_messageComing(new QTimer(this))
{
    setObjectName(QStringLiteral("AlertShow"));
    setAttribute(Qt::WA_NoSystemBackground);
    hide();

    m_txttitle->setObjectName(QStringLiteral("txttitle"));
    m_txttitle->setColor(0x000000);
    m_txttitle->setFontSize(Size::GetHeight(26));
    m_txttitle->setMultiline(true);
    m_txttitle->resize(TitleWidth, 0);

    m_txt->setObjectName(QStringLiteral("txt"));
    m_txt->setColor(0xFFFFFF);
    m_txt->setFontSize(Size::GetHeight(24));
    m_txt->setMultiline(true);
    m_txt->resize(Size::GetHeight(350), 0);

    m_btnGroup->setObjectName(QStringLiteral("btnGroup"));
    // The first button is made here because alertOk() returns m_buttons.first(), which needs a
    // non-empty list; shownow only changes its caption.
    addButton(QStringLiteral("确认"), &AlertShow::onYes);
    m_buttons.first()->setObjectName(QStringLiteral("alertOk"));

    m_messageComing->setSingleShot(true);
    // The exchange empties m_comingMessage as it is delivered, so a text is handed to setMessage
    // once.
    connect(m_messageComing, &QTimer::timeout, this, [this] { setMessage(std::exchange(m_comingMessage, QString())); });
    // A label that fits itself to its text changes height, so the rows below it and the box must
    // be placed again.
    connect(m_txttitle, &TextLabel::fitted, this, &AlertShow::relayout);
    connect(m_txt, &TextLabel::fitted, this, &AlertShow::relayout);
    relayout();
}

void AlertShow::setTitle(const QString& title)
{
    m_title = title;
    m_txttitle->setText(title);
    relayout();
}

void AlertShow::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    // Fitted afresh to its lines, as in a new box: a box asked or told again (AlertSlot) would
    // otherwise cut a longer text at the earlier one's lines, and its buttons would stay where
    // the earlier text put them.
    m_txt->resize(Size::GetHeight(350), 0);
    m_txt->setText(message);
    relayout();
}

void AlertShow::setMessageSoon(const QString& message, int withinMs)
{
    m_comingMessage = message;
    // An earlier deadline is kept, so a steady stream of messages cannot postpone the update for
    // ever. With 10 ms left, a call with 16 leaves the timer alone, while a call with 0 restarts
    // it to fire on the next turn of the event loop.
    if (!m_messageComing->isActive() || m_messageComing->remainingTime() > withinMs)
        m_messageComing->start(withinMs);
}

void AlertShow::comeOnTop()
{
    if (const QWidget* parent = parentWidget()) {
        const QObjectList& siblings = parent->children();
        // Qt keeps child widgets in stacking order with the topmost last, hence the search from
        // the back. Children such as timers are not widgets, and windows of their own do not stack
        // among siblings, so both are passed over.
        const auto topmost = std::find_if(siblings.crbegin(), siblings.crend(), [](const QObject* sibling) {
            return sibling->isWidgetType() && !static_cast<const QWidget*>(sibling)->isWindow();
        });
        if (topmost != siblings.crend() && *topmost == this)
            return;
    }
    raise();
}

void AlertShow::addButton(const QString& caption, void (AlertShow::*handler)())
{
    auto* button = new SkinButton(QStringLiteral("MainButton"), caption, m_btnGroup);
    button->resize(Size::GetHeight(64), Size::GetHeight(59));
    connect(button, &QAbstractButton::clicked, this, handler);
    button->show();
    m_buttons << button;
    relayout();
}

// Derives every position from the current label sizes and button count, so it can be called at any
// time and in any order with the setters.
void AlertShow::relayout()
{
    const int buttonWidth = Size::GetHeight(64);
    const int buttonHeight = Size::GetHeight(59);
    const int buttonGap = Size::GetHeight(20);
    const int titleHeight = Size::GetHeight(50);
    const int columnTop = Size::GetHeight(40);
    const int columnPadding = Size::GetHeight(15);

    const int n = int(m_buttons.size());
    const int rowWidth = n * buttonWidth + (n - 1) * buttonGap;
    const int messageWidth = m_txt->width();
    // The widest of title, message and button row decides. If scaling left the sizes unchanged, a
    // 350 wide message and three buttons would give max(255, 366, 248) = 366, and the 232 wide row
    // would start at (366 - 232) / 2 = 67.
    const int width = std::max({TitleLeft + TitleWidth, 2 * MessageSidePadding + messageWidth,
                                2 * MessageSidePadding + rowWidth});
    const int messageHeight = std::max(0, m_txt->height());
    const int rowTop = columnTop + columnPadding + messageHeight + MessageGap;
    const int height = std::max(titleHeight, rowTop + buttonHeight + columnPadding);
    resize(width, height);

    const int titleLabelHeight = std::max(TitleMinHeight, m_txttitle->height());
    // A title taller than its band would get a negative offset; it starts at the top edge instead.
    m_txttitle->move(TitleLeft, std::max(0, (titleHeight - titleLabelHeight) / 2));
    m_txt->move((width - messageWidth) / 2, columnTop + columnPadding);
    m_btnGroup->setGeometry(0, rowTop, width, buttonHeight);
    int x = (width - rowWidth) / 2;
    for (SkinButton* button : std::as_const(m_buttons)) {
        button->move(x, 0);
        x += buttonWidth + buttonGap;
    }
}

void AlertShow::shownow(const QString& message, const QString& title, const QString& type, QWidget* parent,
                        Alert::Callback callback, bool autoClose)
{
    // Non-modal, over every screen of the window that owns it; placed once, while still empty.
    QWidget* owner = parent ? parent->window() : Alert::host();
    // Changing the parent hides a widget and resets its window flags, so the flags for an
    // ownerless box and the call to show() have to come afterwards.
    setParent(owner);
    if (!owner)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_open = true;
    show();
    raise();
    relayout();
    // Later layouts resize the box but keep this top-left corner, so longer text makes it grow to
    // the right and downwards.
    if (owner)
        move(int((owner->width() - width()) * 0.5), int((owner->height() - height()) * 0.5));

    setTitle(title);
    setMessage(message);

    // The box already has its first button, so each branch adds only the others, in the order they
    // appear from left to right. A kind matched by no branch keeps the single button.
    if (type == Alert::alertYesOrNo) {
        alertOk()->setLabel(QStringLiteral("是"));
        addButton(QStringLiteral("否"), &AlertShow::onNo);
    } else if (type == Alert::alertYesOrNoOrCancel) {
        alertOk()->setLabel(QStringLiteral("是"));
        addButton(QStringLiteral("否"), &AlertShow::onNo);
        addButton(QStringLiteral("取消"), &AlertShow::onCancel);
    } else if (type == Alert::alertConfirm) {
        addButton(QStringLiteral("取消"), &AlertShow::onCancel);
    }

    if (callback)
        m_confirmCallBack = std::move(callback);
    // Without autoClose the timer is neither connected nor started here, and the box stays until
    // it is answered or dismissed.
    if (autoClose) {
        connect(m_timer, &Timer::timerComplete, this, &AlertShow::fullExtent);
        m_timer->start();
    }
}

void AlertShow::onYes()
{
    answer(Alert::YES);
}

void AlertShow::onNo()
{
    answer(Alert::NO);
}

void AlertShow::onCancel()
{
    answer(Alert::CANCEL);
}

// The callback runs before the box closes, so event.target is still open inside it. The callback
// may also delete the box, hence the guarded pointer checked before closeBox. If it answers again,
// the nested call finds no callback and closes the box, and the outer closeBox then returns at
// once.
void AlertShow::answer(const QString& type)
{
    if (!m_open)
        return;
    QPointer<AlertShow> self(this);
    confirmCallBack(AlertEvent{type, this});
    if (self)
        closeBox();
}

void AlertShow::confirmCallBack(const AlertEvent& event)
{
    // Taken out before the call: the callback runs at most once, even if it answers again.
    Alert::Callback callback = std::move(m_confirmCallBack);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    m_confirmCallBack = nullptr;
    if (callback)
        callback(event);
}

void AlertShow::fullExtent()
{
    disconnect(m_timer, &Timer::timerComplete, this, &AlertShow::fullExtent);
    m_timer->stop();
    closeBox();
}

void AlertShow::closeBox()
{
    if (!m_open)
        return;
    // Cleared before closed() is emitted, so a slot that calls dismiss() or answers again returns
    // without closing twice.
    m_open = false;
    m_confirmCallBack = nullptr;
    m_timer->stop();
    hide();
    emit closed();
    // Deletion waits for the event loop because this often runs inside a button's clicked signal
    // or the timer's own signal, and both senders are children of the box.
    deleteLater();
}

void AlertShow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, 204));
    p.fillRect(QRect(0, 0, width(), Size::GetHeight(50)), QColor(0xCC, 0xCC, 0xCC, 204));
    const int stroke = std::max(1, Size::GetWidth(3));
    p.setPen(QPen(QColor(0xCC, 0xCC, 0xCC, 128), stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the frame is inset by half its width to stay inside the
    // widget: a stroke of 3 moves each side in by 1.5.
    p.drawRect(QRectF(rect()).adjusted(stroke / 2.0, stroke / 2.0, -stroke / 2.0, -stroke / 2.0));
}
