#include "profile/XingXiangTileDelegate.h"

#include <QLayout>
#include <QPainter>
#include <QPixmap>

#include "app/MyLabel.h"
#include "app/SmallButton.h"
#include "profile/XingXiangListModel.h"
#include "profile/XingXiangRenderer.h"

XingXiangTileDelegate::XingXiangTileDelegate(XingXiangListModel* looks, QObject* parent)
    : QAbstractItemDelegate(parent)
    , m_looks(looks)
    , m_tile(std::make_unique<XingXiangRenderer>())
{
    // Every tile has the same fixed parts: one laid out at its own size measures them all.
    m_tile->resize(m_tile->sizeHint());
    m_tile->layout()->activate();
}

XingXiangTileDelegate::~XingXiangTileDelegate() = default;

XingXiangRenderer* XingXiangTileDelegate::tile(const QModelIndex& index) const
{
    m_tile->setData(index.data(Qt::DisplayRole).toMap());
    m_tile->setPicture(index.data(Qt::DecorationRole).value<QPixmap>());
    // A label never shown lays its text out when it is measured.
    m_tile->price()->sizeHint();
    m_tile->buyButton()->buttonlabel()->sizeHint();
    return m_tile.get();
}

QRect XingXiangTileDelegate::buyRect(const QRect& box) const
{
    return m_tile->buyButton()->geometry().translated(box.topLeft());
}

void XingXiangTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_looks->wantPicture(index.row());
    XingXiangRenderer* shown = tile(index);
    // Drawn into a picture of its own first: a widget rendered straight into a painter that is
    // itself rendering (a grab of the window) draws nothing.
    const qreal ratio = painter->device()->devicePixelRatio();
    QPixmap picture(option.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // The tile has no background of its own: the list's shows through, as it did.
    shown->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    painter->drawPixmap(option.rect.topLeft(), picture);
}

QSize XingXiangTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return m_tile->size();
}
