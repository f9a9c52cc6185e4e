// Writes one hostile input, built by the bench's own generators at about a given size, to a file
// as it goes on the wire, for the local backend to serve (`quorvel-backend --flood KIND=FILE`)
// and scripts/measure-client to measure the running client against:
//   hostile_dump FAMILY BYTES FILE      (a size may end in K or M)
//   hostile_dump                        lists the families and the route each one is served on
#include <cstdio>
#include <functional>
#include <vector>

#include <QFile>
#include <QGuiApplication>

#include "hostile/ChannelInputs.h"
#include "hostile/FriendListCase.h"
#include "hostile/HelpPageCase.h"
#include "hostile/HostileInputs.h"
#include "hostile/PictureInputs.h"
#include "hostile/TableInputs.h"
#include "hostile/WebSweep.h"

namespace {

struct Dump {
    QByteArray family;
    const char* route; // the backend's flood kind
    std::function<QByteArray(qsizetype bytes)> build;
};

QByteArray frames(const HostileInputs::Frames& frames) { return frames.wire; }
QByteArray chunks(const HostileInputs::Call& call) { return call.wire; }

std::vector<Dump> dumps()
{
    using namespace HostileInputs;
    return {
        {"room.alltouxiang", "room", [](qsizetype n) { return frames(surrenderSeats(n)); }},
        {"room.usercome", "room", [](qsizetype n) { return frames(arrivals(n)); }},
        {"room.usercome-large-field", "room", [](qsizetype n) { return frames(arrivalsWithLargeField(n)); }},
        {"room.giftresult", "room", [](qsizetype n) { return frames(giftResults(n)); }},
        {"room.actionend", "room", [](qsizetype n) { return frames(dawnNotes(n)); }},
        {"room.full-table", "room", [](qsizetype) { return TableInputs::fullTable(); }},
        {"room.new-players", "room", TableInputs::newPlayersEveryFrame},
        {"loudspeaker.aggregate", "loudspeaker", [](qsizetype n) { return chunks(ChannelInputs::postingAggregate(n)); }},
        {"loudspeaker.burst", "loudspeaker", [](qsizetype n) { return chunks(ChannelInputs::postingBurst(n)); }},
        {"loudspeaker.fenglist-lines", "loudspeaker", [](qsizetype n) { return chunks(ChannelInputs::fengListLines(n)); }},
        {"loudspeaker.long-lines", "loudspeaker", [](qsizetype n) { return chunks(ChannelInputs::longPostings(n)); }},
        {"invitations.oyaoqing", "invitations", [](qsizetype n) { return chunks(ChannelInputs::invitations(n)); }},
        {"web.friend-rows", "friend-list", [](qsizetype n) { return FriendListCase::emptyRows(n).toUtf8(); }},
        {"web.lobby-empty-rows", "lobby", [](qsizetype n) { return lobbyOfEmptyRows(n).toUtf8(); }},
        {"web.lobby-past-cap", "lobby", [](qsizetype n) { return lobbyPastTheCap(n).toUtf8(); }},
        {"web.help-page", "help-page", [](qsizetype n) { return HelpPageCase::page(n).toUtf8(); }},
        {"picture.progressive-1024", "avatar", [](qsizetype n) { return PictureInputs::manyScans(1024, n); }},
        {"picture.progressive-2048", "moon-card", [](qsizetype n) { return PictureInputs::manyScans(2048, n); }},
        {"picture.ico-large-png", "avatar, moon-card, shop-tile", PictureInputs::icoOfLargePng},
        {"picture.tile-png", "shop-tile", PictureInputs::tilePng},
        {"picture.legal-1024", "avatar, moon-card, shop-tile", PictureInputs::legalPng},
    };
}

// The web sweep's replies of the methods the backend can answer with a flood, each shape named
// as its family less "sweep.": web.ClientFriend.GetFriends.wide, web.DaoJu.GetDaoJu.deep and so on.
void addWebSweep(std::vector<Dump>& all)
{
    static const QList<std::pair<QByteArray, const char*>> routed{
        {"ClientFriend.GetFriends", "friend-list"}, {"ClientRoom.GetRoomsByVersion2016", "lobby"}, {"DaoJu.GetDaoJu", "item-shop"}};
    for (const WebSweep::Sweep& sweep : WebSweep::sweeps()) {
        const QByteArray family = sweep.family.toUtf8().mid(int(sizeof("sweep.") - 1));
        for (const auto& [method, route] : routed) {
            if (!family.startsWith("web." + method + '.'))
                continue;
            all.push_back({family, route,
                           [build = sweep.build](qsizetype n) { return build(n).toUtf8(); }});
        }
    }
}

qsizetype size(QByteArray text)
{
    qsizetype unit = 1;
    if (text.endsWith('K') || text.endsWith('M')) {
        unit = text.endsWith('K') ? 1024 : 1024 * 1024;
        text.chop(1);
    }
    bool ok = false;
    const qsizetype number = text.toLongLong(&ok);
    return ok && number > 0 ? number * unit : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The pictures are drawn and encoded with Qt's image writers; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<Dump> all = dumps();
    addWebSweep(all);
    if (argc != 4) {
        std::fprintf(stderr, "usage: hostile_dump FAMILY BYTES FILE\nfamily: route\n");
        for (const Dump& dump : all)
            std::fprintf(stderr, "  %s: %s\n", dump.family.constData(), dump.route);
        return 2;
    }
    const qsizetype bytes = size(argv[2]);
    for (const Dump& dump : all) {
        if (QByteArray(argv[1]) != dump.family)
            continue;
        QFile file(QString::fromLocal8Bit(argv[3]));
        if (bytes == 0 || !file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s bytes to %s\n", argv[2], argv[3]);
            return 1;
        }
        file.write(dump.build(bytes));
        return 0;
    }
    std::fprintf(stderr, "no family %s\n", argv[1]);
    return 2;
}
