#pragma once

#include <utility>

#include "skins/SkinListView.h"

class XingXiangTileDelegate;

// The avatar shop's list (the list skin "xingxiangliebiao") over a model: tiles of one size in
// rows, filled left to right, as many to a row as fit, Skin::scale(10) apart side by side and 10
// pixels apart row by row, a pixel inside the list's edges. Tiles are painted by the tile
// delegate, and only the tiles in sight are touched at all. It draws nothing of its own. A press
// and release on a tile's drawn "购买" is a tap on it, as on the button of old; the rest of a
// tile, and the space between, answer nothing.
class XingXiangTileView : public SkinListView {
    Q_OBJECT
public:
    XingXiangTileView(XingXiangTileDelegate* tiles, QWidget* parent = nullptr);

    int columnCount() const;
    // The first and last tiles that the viewport shows (some of), or an empty range.
    std::pair<int, int> tilesInSight() const;
    // Where "购买" of the tile at `row` is drawn, in the viewport's coordinates.
    QRect buyRect(int row) const;

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;
    QSize sizeHint() const override;

signals:
    // "购买" of the tile at `row` was tapped.
    void buyClick(int row);

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSize tileSize() const;
    // The tile's box in content coordinates (before scrolling).
    QRect tileBox(int row) const;
    int contentHeight(int columns) const;
    // The tile whose "购买" is drawn at `point` (viewport coordinates), or -1.
    int buyAt(const QPoint& point) const;

    XingXiangTileDelegate* m_tiles;
    int m_hGap;
    int m_pressed = -1;
};
