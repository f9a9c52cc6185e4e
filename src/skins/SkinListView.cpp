#include "skins/SkinListView.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Rows are 10 pixels apart on every screen, and stay 1 pixel inside the list's edges.
constexpr int RowGap = 10;
constexpr int Edge = 1;
constexpr int MinRowCount = 5;
// A press that moves further than this is a drag of the list, not a tap on a row.
constexpr int TapSlop = 12;
// m_pressed while a press on the space between or below the rows waits for its release.
constexpr int SpacePressed = -2;
// What a turn of the wheel or an arrow of the scroll bar moves, as a scroll area does.
constexpr int ScrollStep = 20;

} // namespace

SkinListView::SkinListView(QWidget* parent)
    : QAbstractItemView(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setDragEnabled(false);
    setAutoScroll(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setObjectName(QStringLiteral("fangjianliebiao"));
}

void SkinListView::setRowHeight(int height)
{
    m_rowHeight = std::max(1, height);
    updateGeometries();
    viewport()->update();
}

int SkinListView::verticalGap() const
{
    return RowGap;
}

int SkinListView::count() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

void SkinListView::setSelectedIndex(int row)
{
    const int selected = row >= 0 && row < count() ? row : -1;
    if (selected == m_selected)
        return;
    const int previous = m_selected;
    m_selected = selected;
    for (int changed : {previous, selected})
        if (changed >= 0)
            viewport()->update(visualRect(model()->index(changed, 0, rootIndex())));
}

QRect SkinListView::rowBox(int row) const
{
    return {Edge, Edge + row * (m_rowHeight + RowGap), std::max(0, viewport()->width() - 2 * Edge), m_rowHeight};
}

int SkinListView::contentHeight() const
{
    const int rows = count();
    return 2 * Edge + (rows > 0 ? rows * m_rowHeight + (rows - 1) * RowGap : 0);
}

QRect SkinListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return {};
    return rowBox(index.row()).translated(0, -verticalOffset());
}

void SkinListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const QRect box = visualRect(index);
    if (box.isEmpty())
        return;
    const int top = box.top() + verticalOffset();
    QScrollBar* bar = verticalScrollBar();
    switch (hint) {
    case PositionAtTop:
        bar->setValue(top);
        break;
    case PositionAtBottom:
        bar->setValue(top + box.height() - viewport()->height());
        break;
    case PositionAtCenter:
        bar->setValue(top - (viewport()->height() - box.height()) / 2);
        break;
    case EnsureVisible:
        if (box.top() < 0)
            bar->setValue(top);
        else if (box.bottom() >= viewport()->height())
            bar->setValue(top + box.height() - viewport()->height());
        break;
    }
}

QModelIndex SkinListView::indexAt(const QPoint& point) const
{
    const int rows = count();
    const int y = point.y() + verticalOffset() - Edge;
    if (rows == 0 || y < 0 || point.x() < Edge || point.x() >= viewport()->width() - Edge)
        return {};
    const int row = y / (m_rowHeight + RowGap);
    // Between two rows lies the list's own space.
    if (row >= rows || y - row * (m_rowHeight + RowGap) >= m_rowHeight)
        return {};
    return model()->index(row, 0, rootIndex());
}

void SkinListView::setModel(QAbstractItemModel* model)
{
    QAbstractItemView::setModel(model);
    m_selected = -1;
    m_pressed = -1;
    updateGeometries();
}

void SkinListView::reset()
{
    // A new list has no selection, and a press on the old one no longer counts.
    m_selected = -1;
    m_pressed = -1;
    QAbstractItemView::reset();
    updateGeometries();
    viewport()->update();
}

void SkinListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent == rootIndex() && m_selected >= start)
        m_selected += end - start + 1;
    m_pressed = -1;
    updateGeometries();
    viewport()->update();
}

void SkinListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    if (parent == rootIndex()) {
        if (m_selected >= start && m_selected <= end)
            m_selected = -1;
        else if (m_selected > end)
            m_selected -= end - start + 1;
    }
    m_pressed = -1;
    // The rows are still counted here: the range follows once they are gone.
    QMetaObject::invokeMethod(this, &SkinListView::updateGeometries, Qt::QueuedConnection);
    viewport()->update();
}

QSize SkinListView::sizeHint() const
{
    int width = 0;
    if (count() > 0 && itemDelegate()) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        width = itemDelegate()->sizeHint(option, model()->index(0, 0, rootIndex())).width();
    }
    // Given no height, the column asks for at least five rows.
    const int rows = std::max(MinRowCount, count());
    return {width + 2 * Edge, rows * m_rowHeight + (rows - 1) * RowGap + 2 * Edge};
}

QModelIndex SkinListView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // Rows are chosen by touch only.
    return {};
}

int SkinListView::horizontalOffset() const
{
    return 0;
}

int SkinListView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool SkinListView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void SkinListView::setSelection(const QRect&, QItemSelectionModel::SelectionFlags)
{
    // Selection follows taps (setSelectedIndex), never Qt's rubber band or keys.
}

QRegion SkinListView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            region += visualRect(model()->index(row, 0, rootIndex()));
    return region;
}

void SkinListView::updateGeometries()
{
    QAbstractItemView::updateGeometries();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(ScrollStep);
}

void SkinListView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void SkinListView::paintEvent(QPaintEvent* event)
{
    const int rows = count();
    if (rows == 0 || !itemDelegate())
        return;
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int pitch = m_rowHeight + RowGap;
    // The first row whose bottom lies below the dirty area's top; a row in the gap above is not.
    const int aboveFirst = dirty.top() + verticalOffset() - Edge - m_rowHeight;
    const int first = aboveFirst < 0 ? 0 : aboveFirst / pitch + 1;
    const int last = std::min(rows - 1, (dirty.bottom() + verticalOffset() - Edge) / pitch);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State base = option.state;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        option.index = index;
        option.state = base;
        if (row == m_selected)
            option.state |= QStyle::State_Selected;
        itemDelegate()->paint(&painter, option, index);
    }
}

void SkinListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressed = index.isValid() ? index.row() : SpacePressed;
    m_pressAt = event->globalPosition().toPoint();
}

void SkinListView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void SkinListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressed;
    m_pressed = -1;
    if ((event->globalPosition().toPoint() - m_pressAt).manhattanLength() > TapSlop)
        return;
    if (pressed == SpacePressed) {
        emit spaceClick();
    } else if (pressed >= 0 && pressed < count()) {
        setSelectedIndex(pressed);
        emit itemClick(pressed);
    }
}

void SkinListView::keyPressEvent(QKeyEvent* event)
{
    // Keys scroll the list as they scroll any scroll area; they never move the selection.
    QAbstractScrollArea::keyPressEvent(event);
}

void SkinListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double tap is a press like any other.
    mousePressEvent(event);
}
