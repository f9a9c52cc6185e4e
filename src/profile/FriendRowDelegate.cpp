#include "profile/FriendRowDelegate.h"

#include <QLayout>
#include <QPainter>
#include <QPixmap>

#include "profile/friendapplyitem.h"
#include "app/MyLabel.h"
#include "profile/frienditem.h"

FriendRowDelegate::FriendRowDelegate(QObject* parent)
    : QAbstractItemDelegate(parent)
    , m_friendRow(std::make_unique<frienditem>())
    , m_nameRow(std::make_unique<friendapplyitem>())
{
    // Every row is one line of the same font: a row with a name measures them all.
    m_nameRow->setData(QStringLiteral("好友"));
    m_rowSize = m_nameRow->sizeHint();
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
    // A label never shown lays its text out when it is measured.
    shown->label()->sizeHint();
    shown->resize(option.rect.size());
    shown->layout()->activate();
    return shown;
}

void FriendRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    FriendRow* shown = row(option, index);
    // Drawn into a picture of its own first: a widget rendered straight into a painter that is
    // itself rendering (a grab of the window) draws nothing.
    QPixmap picture(option.rect.size() * painter->device()->devicePixelRatio());
    picture.setDevicePixelRatio(painter->device()->devicePixelRatio());
    picture.fill(Qt::transparent);
    shown->render(&picture);
    painter->drawPixmap(option.rect.topLeft(), picture);
}

QSize FriendRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_rowSize;
}
