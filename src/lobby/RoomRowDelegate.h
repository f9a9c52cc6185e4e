#pragma once

#include <QAbstractItemDelegate>

class RoomListModel;
class roomitem_shuping;

// Paints the rows of the lobby's room list: each row is a roomitem_shuping made for that room
// and that row's box when it comes into sight, so rows that are not shown cost nothing.
class RoomRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    RoomRowDelegate(const RoomListModel* rooms, QObject* parent);

    // The row as it is painted for `index` in `option` (its box and selected state).
    roomitem_shuping row(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const RoomListModel* m_rooms;
};
