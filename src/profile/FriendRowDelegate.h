#pragma once

#include <memory>

#include <QAbstractItemDelegate>

class FriendRow;
class frienditem;
class friendapplyitem;

// Paints the rows of the friend centre's list with the row widgets of old: one row widget of each
// kind, never shown, takes the item of the row being painted and is drawn into its box. So a
// list of thousands keeps no widget per row, and a row looks as it always did. Taps go to the
// list.
class FriendRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    // A friend's row (frienditem, the item a record) or a name's (friendapplyitem, a text).
    enum class Kind { Friend, Name };

    explicit FriendRowDelegate(QObject* parent);
    ~FriendRowDelegate() override;

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    // The row as it is painted for `index` in `option` (its item, box and selected state).
    FriendRow* row(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Kind m_kind = Kind::Friend;
    std::unique_ptr<frienditem> m_friendRow;
    std::unique_ptr<friendapplyitem> m_nameRow;
    QSize m_rowSize;
};
