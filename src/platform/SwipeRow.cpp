/*
 * A scroll area with hidden bars whose horizontal bar still holds the position. Wheel turns, drags
 * and taps on the edge cues all end in setting that bar, and the cues are then shown or hidden
 * from its value and range. Input is caught by an event filter on the viewport, the row and the
 * widgets nested in it, because a press on a button goes to the button and not to the scroll area.
 */
#include "platform/SwipeRow.h"

#include <functional>

#include <QAbstractButton>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A translucent dark tab with a white chevron, pointing the way the hidden part of the row lies;
// a tap on it turns the row a page that way.
class EdgeCue : public QWidget {
public:
    EdgeCue(QWidget* parent, bool pointsRight, std::function<void()> onTap)
        : QWidget(parent), m_right(pointsRight), m_onTap(std::move(onTap))
    {
        setObjectName(pointsRight ? QStringLiteral("moreRight") : QStringLiteral("moreLeft"));
        setCursor(Qt::PointingHandCursor);
        hide();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that is dragged off the cue and released outside it does not count as a tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0, 0, 0, 140));
        const qreal w = width(), h = height();
        const qreal tip = m_right ? w * 0.7 : w * 0.3;
        const qreal back = m_right ? w * 0.35 : w * 0.65;
        QPainterPath chevron;
        chevron.moveTo(back, h * 0.35);
        chevron.lineTo(tip, h * 0.5);
        chevron.lineTo(back, h * 0.65);
        p.setPen(QPen(Qt::white, qMax<qreal>(2.0, w / 6), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(chevron);
    }

private:
    bool m_right;
    std::function<void()> m_onTap;
};

} // namespace

// The cues are children of the scroll area itself, not of the row, so they stay at the edges while
// the row moves.
SwipeRow::SwipeRow(QWidget* parent)
    : QScrollArea(parent)
    , m_leftCue(new EdgeCue(this, false, [this] { scrollBy(-horizontalScrollBar()->pageStep()); }))
    , m_rightCue(new EdgeCue(this, true, [this] { scrollBy(horizontalScrollBar()->pageStep()); }))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->installEventFilter(this);
    // Content that grows or shrinks changes the range without necessarily scrolling or resizing
    // this widget, so neither override below would notice.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &SwipeRow::updateCues);
}

void SwipeRow::setRow(QWidget* row)
{
    setWidget(row);
    watch(row);
}

void SwipeRow::watch(QObject* object)
{
    // Installing the same filter on an object again does not make it run twice, so a widget may be
    // watched more than once.
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool SwipeRow::scrollBy(int pixels)
{
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before + pixels);
    // The bar clamps to its range, so a row already at the end it is pushed towards gives false.
    return bar->value() != before;
}

bool SwipeRow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded: {
        // Widgets added after setRow() get the filter here, with their own children; without it a
        // drag begun on them would go unseen.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A sideways wheel keeps its own direction; a vertical one scrolls the row the way the
        // page would go: down is further right.
        const int steps = delta.x() != 0 ? delta.x() : delta.y();
        // A usual wheel notch is 120 units, a third of a page: with a page of 300, a delta of -120
        // gives 120 * 300 / 360 = 100 pixels to the right.
        scrollBy(-steps * horizontalScrollBar()->pageStep() / 360);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressAt = mouse->globalPosition().toPoint();
            m_pressValue = horizontalScrollBar()->value();
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Global coordinates, since the watched widget moves with the row and positions relative
        // to it would shift during the drag.
        const int dx = mouse->globalPosition().toPoint().x() - m_pressAt.x();
        // A row that fits has a maximum of 0 and never starts a drag, so a shaky tap on its
        // buttons still counts.
        if (!m_dragging && std::abs(dx) >= DragThreshold && horizontalScrollBar()->maximum() > 0) {
            m_dragging = true;
            // The pressed button lets go without a tap.
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                button->setDown(false);
        }
        if (m_dragging) {
            // Measured from the press, not from the last move: pressed at value 100 and moved 30
            // pixels left, dx is -30 and the value becomes 130.
            horizontalScrollBar()->setValue(m_pressValue - dx);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragged = m_dragging;
        m_pressed = false;
        m_dragging = false;
        if (dragged) {
            if (auto* button = qobject_cast<QAbstractButton*>(watched))
                button->setDown(false);
            // The release is kept from the button, which would otherwise handle it as the end of a
            // tap.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void SwipeRow::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    updateCues();
}

void SwipeRow::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updateCues();
}

void SwipeRow::updateCues()
{
    const QScrollBar* bar = horizontalScrollBar();
    // A quarter of the height but at least 12 pixels: a row 80 high gets cues 20 wide, one 40 high
    // gets 12.
    const int w = qMax(12, height() / 4);
    m_leftCue->setGeometry(0, 0, w, height());
    m_rightCue->setGeometry(width() - w, 0, w, height());
    m_leftCue->setVisible(bar->value() > bar->minimum());
    m_rightCue->setVisible(bar->value() < bar->maximum());
    m_leftCue->raise();
    m_rightCue->raise();
}
