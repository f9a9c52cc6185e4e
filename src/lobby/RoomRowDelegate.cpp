/*
 * Both paint() and a caller of row() get a fresh roomitem_shuping per call, so no state of a row
 * survives between paints.
 */
#include "lobby/RoomRowDelegate.h"

#include <QPainter>

#include "lobby/RoomListModel.h"
#include "lobby/roomitem_shuping.h"

RoomRowDelegate::RoomRowDelegate(const RoomListModel* rooms, QObject* parent)
    : QAbstractItemDelegate(parent)
    , m_rooms(rooms)
{
}

roomitem_shuping RoomRowDelegate::row(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    roomitem_shuping item;
    // An invalid index gives a null room and never reaches the model.
    item.setData(index.isValid() ? m_rooms->room(index.row()) : nullptr);
    item.setSelected(option.state.testFlag(QStyle::State_Selected));
    item.setWidth(option.rect.width());
    return item;
}

void RoomRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    // The item paints from its own origin; without restore() the shift would carry into the next
    // row.
    painter->translate(option.rect.topLeft());
    row(option, index).paint(painter);
    painter->restore();
}

QSize RoomRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return roomitem_shuping().sizeHint();
}
