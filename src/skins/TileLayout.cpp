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

QSize TileLayout::cellSize() const
{
    QSize cell(0, 0);
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            cell = cell.expandedTo(item->sizeHint());
    return cell;
}

int TileLayout::columnCount(int width) const
{
    const int cell = cellSize().width();
    if (cell <= 0)
        return 1;
    return std::max(1, (width + m_hGap) / (cell + m_hGap));
}

int TileLayout::arrange(const QRect& rect, bool apply) const
{
    // A hidden widget takes no cell: the shown ones close up in their order.
    const auto shown = std::count_if(m_items.begin(), m_items.end(), [](QLayoutItem* item) { return !item->isEmpty(); });
    if (shown == 0)
        return 0;
    const QSize cell = cellSize();
    const int columns = columnCount(rect.width());
    int i = 0;
    for (QLayoutItem* item : m_items) {
        if (!apply)
            break;
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().boundedTo(cell);
        const int x = rect.x() + (i % columns) * (cell.width() + m_hGap) + (cell.width() - size.width()) / 2;
        const int y = rect.y() + (i / columns) * (cell.height() + m_vGap);
        item->setGeometry(QRect(QPoint(x, y), size));
        ++i;
    }
    const int rows = int((shown + columns - 1) / columns);
    return rows * cell.height() + (rows - 1) * m_vGap;
}

QSize TileLayout::sizeHint() const
{
    const QSize cell = cellSize();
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
