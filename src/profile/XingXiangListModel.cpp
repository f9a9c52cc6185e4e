/*
 * Keeps the shop's items together with pictures that are loaded on demand. wantPicture starts a
 * fetch object that owns a loader and a decoder; the loaded bytes go to the decoder, and both its
 * result and a load error end in showPicture, which stores the picture and announces the change.
 * The bookkeeping is keyed by row number, so setItems has to drop it before the rows change.
 * m_asked marks the rows that are not to be asked for again, m_fetches those still on their way.
 */
#include "profile/XingXiangListModel.h"

#include <QUrl>

#include "app/GlobalObject.h"
#include "platform/PictureDecoder.h"
#include "platform/UrlLoader.h"

XingXiangListModel::XingXiangListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

XingXiangListModel::~XingXiangListModel()
{
    dropPictures();
}

QString XingXiangListModel::pictureUrl(const QString& suoLue)
{
    // Splitting first keeps the slashes as separators: "a b/c" becomes "a%20b/c", while encoding
    // the path as a whole would turn the slash into "%2F".
    QStringList segments;
    for (const QString& segment : suoLue.split(QLatin1Char('/')))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return QStringLiteral("http://") + GlobalObject::WebHost() + QStringLiteral("/game/")
           + segments.join(QLatin1Char('/'));
}

void XingXiangListModel::setItems(const QVariantList& items)
{
    beginResetModel();
    dropPictures();
    m_items = items;
    endResetModel();
}

QVariantMap XingXiangListModel::item(int row) const
{
    return m_items.value(row).toMap();
}

void XingXiangListModel::wantPicture(int row)
{
    if (row < 0 || row >= m_items.size() || m_asked.contains(row))
        return;
    // Marked before the name is checked, so a row with an overlong name is not looked into again
    // at each repaint.
    m_asked.insert(row);
    const QString name = item(row).value(QStringLiteral("SuoLue")).toString();
    if (name.size() > MaxPictureName)
        return;
    // Destroying the fetch destroys its loader, which cancels the transfer, and its decoder,
    // which then receives nothing.
    auto* fetch = new QObject(this);
    m_fetches.insert(row, fetch);
    auto* loader = new UrlLoader(fetch, UrlLoader::Lane::Picture);
    auto* decoder = new PictureDecoder({MaxPictureBytes, MaxPictureSide}, fetch);
    connect(loader, &UrlLoader::complete, this, [decoder, loader] {
        // Pictures come from outside: decoded off the window's thread and kept at the tile's size.
        decoder->decode(loader->result().body, pictureSize(), Qt::IgnoreAspectRatio);
    });
    connect(loader, &UrlLoader::ioError, this, [this, row] { showPicture(row, QImage()); });
    connect(decoder, &PictureDecoder::decoded, this, [this, row](const QImage& picture) { showPicture(row, picture); });
    loader->load(pictureUrl(name));
}

void XingXiangListModel::showPicture(int row, const QImage& picture)
{
    // Deleted later, not at once: this runs inside a signal of the loader or decoder that the
    // fetch owns.
    if (QObject* fetch = m_fetches.take(row))
        fetch->deleteLater();
    // A picture that failed, is broken or past the limits is left out: the tile stays empty.
    if (picture.isNull())
        return;
    m_pictures.insert(row, QPixmap::fromImage(picture));
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DecorationRole});
}

void XingXiangListModel::keepFetching(int first, int last)
{
    for (auto fetch = m_fetches.begin(); fetch != m_fetches.end();) {
        if (fetch.key() >= first && fetch.key() <= last) {
            ++fetch;
            continue;
        }
        // Without the mark wantPicture can start this row anew. Rows whose picture came or failed
        // are no longer in m_fetches and keep their mark.
        m_asked.remove(fetch.key());
        delete fetch.value();
        fetch = m_fetches.erase(fetch);
    }
}

void XingXiangListModel::reloadPictures()
{
    dropPictures();
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1), {Qt::DecorationRole});
}

void XingXiangListModel::dropPictures()
{
    qDeleteAll(m_fetches);
    m_fetches.clear();
    m_asked.clear();
    m_pictures.clear();
}

int XingXiangListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant XingXiangListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_items.at(index.row());
    if (role == Qt::DecorationRole)
        return m_pictures.value(index.row());
    return {};
}
