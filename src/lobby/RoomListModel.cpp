/*
 * Serves a replaceable list of shared room records to a Qt view as a flat model with the name as
 * its only text.
 */
#include "lobby/RoomListModel.h"

#include "platform/Loose.h"
#include "room/RoomRecord.h"

RoomListModel::RoomListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void RoomListModel::setRooms(const QList<std::shared_ptr<RoomRecord>>& rooms)
{
    beginResetModel();
    m_rooms = rooms;
    endResetModel();
}

std::shared_ptr<RoomRecord> RoomListModel::room(int row) const
{
    return row >= 0 && row < m_rooms.size() ? m_rooms[row] : nullptr;
}

int RoomListModel::rowCount(const QModelIndex& parent) const
{
    // A row has no children, so a valid parent counts 0.
    return parent.isValid() ? 0 : int(m_rooms.size());
}

QVariant RoomListModel::data(const QModelIndex& index, int role) const
{
    // A null record in the list gives an empty value, like a bad index.
    const std::shared_ptr<RoomRecord> r = index.isValid() ? room(index.row()) : nullptr;
    if (!r || role != Qt::DisplayRole)
        return {};
    return Loose::asText(r->value(QStringLiteral("RoomName")));
}
