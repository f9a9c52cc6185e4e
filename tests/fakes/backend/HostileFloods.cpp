/*
 * Splits each argument into kind and file, reads the file and hands its bytes to the route for
 * that kind; a bad entry adds a problem and the rest are still installed.
 */
#include "HostileFloods.h"

#include <QFile>

#include "ChannelFloodRoute.h"
#include "DemoRoom.h"
#include "FloodCue.h"
#include "LocalBackend.h"
#include "RoomFloodRoute.h"
#include "WebFloodRoute.h"

namespace HostileFloods {

QString kinds()
{
    return QStringLiteral("room, loudspeaker, invitations, friend-list, lobby, item-shop, avatar, moon-card, shop-tile, help-page");
}

QStringList install(LocalBackend& backend, const QStringList& floods, bool cued)
{
    QStringList problems;
    // One cue for all floods, since they share standard input; the backend owns it. Web floods are
    // not given it.
    FloodCue* cue = cued ? new FloodCue(&backend) : nullptr;
    for (const QString& flood : floods) {
        const qsizetype equals = flood.indexOf(QLatin1Char('='));
        // "room=a.bin" splits at 4 into "room" and "a.bin"; without "=" the index is -1 and the
        // entry is refused below.
        const QString kind = flood.left(equals);
        QFile file(flood.mid(equals + 1));
        if (equals < 0 || !file.open(QIODevice::ReadOnly)) {
            problems << QStringLiteral("cannot read the flood %1 (KIND=FILE)").arg(flood);
            continue;
        }
        const QByteArray bytes = file.readAll();
        // Rooms are made by the backend's start, so that has to run before this.
        if (kind == QLatin1String("room") && backend.room(1))
            RoomFloodRoute::install(*backend.room(1)->server(), bytes, cue);
        else if (kind == QLatin1String("loudspeaker") || kind == QLatin1String("invitations"))
            ChannelFloodRoute::install(backend.rtmp(), bytes, cue);
        else if (WebFloodRoute::knows(kind))
            WebFloodRoute::install(backend.web(), kind, bytes);
        else
            problems << QStringLiteral("no flood route %1; the routes are %2").arg(kind, kinds());
    }
    return problems;
}

} // namespace HostileFloods
