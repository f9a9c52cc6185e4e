#pragma once

#include <memory>

#include <QAbstractListModel>
#include <QList>

class RoomRecord;

// The rooms of the lobby's last list load, in reply order, one row each. A new list replaces
// the old one whole (a reset), so the list has no selection afterwards.
class RoomListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit RoomListModel(QObject* parent);

    QList<std::shared_ptr<RoomRecord>> rooms() const { return m_rooms; }
    void setRooms(const QList<std::shared_ptr<RoomRecord>>& rooms);
    // Null out of range.
    std::shared_ptr<RoomRecord> room(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The display role is the room's name.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<std::shared_ptr<RoomRecord>> m_rooms;
};
