#pragma once

#include <QAbstractListModel>
#include <QVariantList>

// The rows of the friend centre's list, one item each in display order: a friend's record (a
// map) or a name (a text), as the row kind in use takes it. A new list replaces the old one whole
// (a reset), so the list has no selection afterwards.
class FriendListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FriendListModel(QObject* parent);

    void setItems(const QVariantList& items);
    // Null out of range.
    QVariant item(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The display role is the item.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QVariantList m_items;
};
