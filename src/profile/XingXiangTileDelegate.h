#pragma once

#include <memory>

#include <QAbstractItemDelegate>

class XingXiangListModel;
class XingXiangRenderer;

// Paints the tiles of the avatar shop with the tile widget of old: one tile, never shown, takes
// the item and picture of the tile being painted and is drawn into its box. So the shop keeps no
// widget per look, and a tile looks as it always did. Only tiles in sight are painted, and a
// tile painted is one whose picture is wanted.
class XingXiangTileDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    XingXiangTileDelegate(XingXiangListModel* looks, QObject* parent);
    ~XingXiangTileDelegate() override;

    // The tile as it is painted for `index` (its item and picture, at its box's size).
    XingXiangRenderer* tile(const QModelIndex& index) const;
    // Where "购买" is drawn in a tile whose box is `box`.
    QRect buyRect(const QRect& box) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    XingXiangListModel* m_looks;
    std::unique_ptr<XingXiangRenderer> m_tile;
};
