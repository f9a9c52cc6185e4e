/*
 * Keeps the list in one QVariantList and swaps it inside a model reset, so attached views drop
 * their old indexes and read the count and items afresh.
 */
#include "profile/FriendListModel.h"

FriendListModel::FriendListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void FriendListModel::setItems(const QVariantList& items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

QVariant FriendListModel::item(int row) const
{
    return m_items.value(row);
}

int FriendListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant FriendListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return item(index.row());
}
