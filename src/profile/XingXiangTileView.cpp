/*
 * Lays tiles of one size on a grid by arithmetic alone, so no positions are stored. The column
 * count and the pitch (tile plus gap) turn a row number into a box and a point back into a row
 * number; boxes are made in content coordinates, and visualRect shifts them by the scroll offset.
 * The scroll range comes from the same arithmetic, and painting walks just the range that
 * tilesInSight gives. A press is remembered in m_pressed and counts if the release falls on the
 * same button.
 */
#include "profile/XingXiangTileView.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "profile/XingXiangTileDelegate.h"
#include "skins/Skin.h"

namespace {

// Tiles stay 1 pixel inside the list's edges.
constexpr int Edge = 1;

} // namespace

XingXiangTileView::XingXiangTileView(XingXiangTileDelegate* tiles, QWidget* parent)
    : SkinListView(parent)
    , m_tiles(tiles)
    , m_hGap(Skin::scale(10))
{
    setItemDelegate(tiles);
    setObjectName(QStringLiteral("xingxiangliebiao"));
}

QSize XingXiangTileView::tileSize() const
{
    return m_tiles->sizeHint(QStyleOptionViewItem(), QModelIndex());
}

int XingXiangTileView::columnCount() const
{
    const int width = viewport()->width() - 2 * Edge;
    // A row of n tiles has n - 1 gaps, so one gap is added to the width before dividing: with
    // tiles 130 wide, a gap of 10 and 410 pixels of room, 420 / 140 gives 3. The minimum of 1
    // keeps the divisions by the column count valid in a very narrow list.
    return std::max(1, (width + m_hGap) / (tileSize().width() + m_hGap));
}

std::pair<int, int> XingXiangTileView::tilesInSight() const
{
    const int pitch = tileSize().height() + verticalGap();
    const int columns = columnCount();
    const int firstRow = std::max(0, verticalOffset() - Edge) / pitch;
    const int lastRow = std::max(0, verticalOffset() + viewport()->height() - 1 - Edge) / pitch;
    // With 3 columns, 8 tiles and grid rows 1 to 2 in sight this gives 3 and min(8, 9) - 1 = 7.
    // Without tiles the last is -1, below the first, so a loop over the range does not run.
    return {firstRow * columns, std::min(count(), (lastRow + 1) * columns) - 1};
}

QRect XingXiangTileView::tileBox(int row) const
{
    const QSize tile = tileSize();
    const int columns = columnCount();
    const QPoint at(Edge + (row % columns) * (tile.width() + m_hGap),
                    Edge + (row / columns) * (tile.height() + verticalGap()));
    return {at, tile};
}

int XingXiangTileView::contentHeight(int columns) const
{
    // Rounds up, so a part-filled row counts: 7 tiles in 3 columns make (7 + 2) / 3 = 3 rows, with
    // 2 gaps between them.
    const int rows = (count() + columns - 1) / columns;
    return 2 * Edge + (rows > 0 ? rows * tileSize().height() + (rows - 1) * verticalGap() : 0);
}

QRect XingXiangTileView::buyRect(int row) const
{
    return m_tiles->buyRect(visualRect(model()->index(row, 0, rootIndex())));
}

QRect XingXiangTileView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return {};
    return tileBox(index.row()).translated(0, -verticalOffset());
}

QModelIndex XingXiangTileView::indexAt(const QPoint& point) const
{
    const QSize tile = tileSize();
    const int x = point.x() - Edge;
    const int y = point.y() + verticalOffset() - Edge;
    if (count() == 0 || x < 0 || y < 0)
        return {};
    const int column = x / (tile.width() + m_hGap);
    // The division by the pitch comes first and gives whole grid rows: grid row 2 of 3 columns,
    // column 1, is row 7.
    const int row = y / (tile.height() + verticalGap()) * columnCount() + column;
    // Between two tiles lies the list's own space.
    if (column >= columnCount() || row >= count() || !visualRect(model()->index(row, 0, rootIndex())).contains(point))
        return {};
    return model()->index(row, 0, rootIndex());
}

int XingXiangTileView::buyAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() && buyRect(index.row()).contains(point) ? index.row() : -1;
}

void XingXiangTileView::reset()
{
    // A press on the old list no longer counts.
    m_pressed = -1;
    SkinListView::reset();
}

QSize XingXiangTileView::sizeHint() const
{
    // As the tiles of old asked: one tile wide, every tile in one column.
    return {(count() > 0 ? tileSize().width() : 0) + 2 * Edge, contentHeight(1)};
}

void XingXiangTileView::updateGeometries()
{
    SkinListView::updateGeometries();
    // Set after the base class has run, so that this range is the one that stays.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight(columnCount()) - viewport()->height()));
}

void XingXiangTileView::paintEvent(QPaintEvent* event)
{
    if (count() == 0)
        return;
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const auto [first, last] = tilesInSight();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        if (!option.rect.intersects(dirty))
            continue;
        option.index = index;
        m_tiles->paint(&painter, option, index);
    }
}

void XingXiangTileView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = buyAt(event->position().toPoint());
}

void XingXiangTileView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressed;
    // Cleared before the signal goes out, so a handler finds no press pending.
    m_pressed = -1;
    if (pressed >= 0 && buyAt(event->position().toPoint()) == pressed)
        emit buyClick(pressed);
}
