/*
 * Supplies the picture served as an avatar and tells when a table's seats have finished showing
 * theirs. The check compares what each seat shows with its current player, so a picture left from
 * an earlier player does not count as settled.
 */
#include "TableAvatars.h"

#include <algorithm>

#include <QBuffer>
#include <QImage>

#include "seats/RoomUser_ShuPing.h"

namespace TableAvatars {

QByteArray ordinaryPng()
{
    QImage image(114, 100, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool seatsSettled(const QWidget& room)
{
    const QList<RoomUser_ShuPing*> seats = room.findChildren<RoomUser_ShuPing*>();
    // An empty seat counts as settled, and so does a room with no seats at all, since `all_of` is
    // true for an empty list.
    return std::all_of(seats.begin(), seats.end(), [](const RoomUser_ShuPing* seat) {
        const QString shown = seat->avatarSource();
        return !seat->userinfo() || shown == RoomUser_ShuPing::avatarUrl(*seat->userinfo()) ||
               shown == QLatin1String("avatarboy") || shown == QLatin1String("avatargirl");
    });
}

} // namespace TableAvatars
