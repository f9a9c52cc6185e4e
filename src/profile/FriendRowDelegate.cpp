#include "profile/FriendRowDelegate.h"

#include <QLayout>
#include <QPainter>

#include "profile/friendapplyitem.h"
#include "profile/frienditem.h"

FriendRowDelegate::FriendRowDelegate(QObject* parent)
    : QAbstractItemDelegate(parent)
    , m_friendRow(std::make_unique<frienditem>())
    , m_nameRow(std::make_unique<friendapplyitem>())
{
}

FriendRowDelegate::~FriendRowDelegate() = default;

FriendRow* FriendRowDelegate::row(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant item = index.data();
    FriendRow* shown = nullptr;
    if (m_kind == Kind::Friend) {
        m_friendRow->setData(item.toMap());
        shown = m_friendRow.get();
    } else {
        m_nameRow->setData(item.toString());
        shown = m_nameRow.get();
    }
    shown->setSelected(option.state.testFlag(QStyle::State_Selected));
    shown->resize(option.rect.size());
    shown->layout()->activate();
    return shown;
}

void FriendRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    FriendRow* shown = row(option, index);
    shown->render(painter, option.rect.topLeft());
}

QSize FriendRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_friendRow->sizeHint();
}
