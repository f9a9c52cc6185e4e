#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QVariantList>

// The looks of the avatar shop, one row each in reply order: the item (a map {ID, SuoLue, Gold})
// and, once it came, its picture from the web host at the tile's size. A picture is fetched only
// for a row that asks for it (a tile in sight), once; its fetch is cancelled when the row leaves
// sight before the picture came. A new list or a reload drops every picture and cancels every
// fetch still running, so nothing of the old list arrives afterwards.
class XingXiangListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr qint64 MaxPictureBytes = 1024 * 1024;
    static constexpr int MaxPictureSide = 2048;
    // A look's path longer than this names no picture of the web host: it is never made into a
    // request, and its tile stays empty.
    static constexpr int MaxPictureName = 1024;
    // Pictures are kept at the size the tile shows them.
    static QSize pictureSize() { return {114, 264}; }
    // The picture's address: the look's path below "/game/", each segment percent-encoded, so a
    // path from a reply can name nothing but a file below that folder's address.
    static QString pictureUrl(const QString& suoLue);

    explicit XingXiangListModel(QObject* parent);
    ~XingXiangListModel() override;

    void setItems(const QVariantList& items);
    // Null out of range.
    QVariantMap item(int row) const;
    // Fetches the row's picture unless it was asked for already.
    void wantPicture(int row);
    // Cancels the fetches of the rows outside `first`..`last` (out of sight); such a row is
    // fetched again when next wanted.
    void keepFetching(int first, int last);
    // Drops every picture (the web host changed): each is fetched again when next wanted.
    void reloadPictures();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The display role is the item, the decoration role its picture (null until it came).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void dropPictures();
    void showPicture(int row, const QImage& picture);

    QVariantList m_items;
    QSet<int> m_asked;
    QHash<int, QPixmap> m_pictures;
    // The fetch and decode of each picture still on its way, with its loader and decoder inside.
    QHash<int, QObject*> m_fetches;
};
