/*
 * Places items in a grid of equal cells, each as large as the largest size hints among the items
 * that are not empty. The width decides the columns, and the columns decide the rows. Measuring
 * and placing share arrange(), so heightForWidth() and setGeometry() agree at the same width.
 */
#include "skins/TileLayout.h"

#include <algorithm>

TileLayout::TileLayout(int horizontalGap, int verticalGap, QWidget* parent)
    : QLayout(parent)
    , m_hGap(horizontalGap)
    , m_vGap(verticalGap)
{
    setContentsMargins(0, 0, 0, 0);
}

TileLayout::~TileLayout()
{
    // The layout owns its items, and takeAt(0) gives null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TileLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* TileLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<QLayoutItem*> TileLayout::placedItems() const
{
    QList<QLayoutItem*> placed;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            placed.append(item);
    return placed;
}

QSize TileLayout::cellSize() const
{
    QSize cell(0, 0);
    for (QLayoutItem* item : placedItems())
        cell = cell.expandedTo(item->sizeHint());
    return cell;
}

int TileLayout::columnCount(int width) const
{
    const int cell = cellSize().width();
    if (cell <= 0)
        return 1;
    // n cells need n - 1 gaps, so one gap is added to the width before dividing: width 320, cell
    // 100 and gap 10 give 330 / 110 = 3.
    return std::max(1, (width + m_hGap) / (cell + m_hGap));
}

int TileLayout::rowCount(int width) const
{
    const qsizetype placed = placedItems().size();
    const int columns = columnCount(width);
    return int((placed + columns - 1) / columns);
}

int TileLayout::arrange(const QRect& rect, bool apply) const
{
    const QList<QLayoutItem*> placed = placedItems();
    if (placed.isEmpty())
        return 0;
    const QSize cell = cellSize();
    const int columns = columnCount(rect.width());
    // When apply is false nothing moves and just the height is worked out.
    for (int i = 0; apply && i < placed.size(); ++i) {
        const QSize size = placed[i]->sizeHint().boundedTo(cell);
        const int x = rect.x() + (i % columns) * (cell.width() + m_hGap) + (cell.width() - size.width()) / 2;
        const int y = rect.y() + (i / columns) * (cell.height() + m_vGap);
        placed[i]->setGeometry(QRect(QPoint(x, y), size));
    }
    const int rows = int((placed.size() + columns - 1) / columns);
    return rows * cell.height() + (rows - 1) * m_vGap;
}

QSize TileLayout::sizeHint() const
{
    const QSize cell = cellSize();
    // One cell's width gives one column, so this is the height of all placed items stacked.
    return {cell.width(), arrange(QRect(0, 0, cell.width(), 0), false)};
}

QSize TileLayout::minimumSize() const
{
    return cellSize();
}

int TileLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void TileLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}
