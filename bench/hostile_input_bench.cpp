// Hostile input against the client. Each family of input that a server or another player may
// send is built at 256 KB, 1 MB and 4 MB and taken the way those bytes take through the client,
// from the reader to what the player is shown (the room screen's log, the message ticker, the
// loudspeaker page, the lobby's list); for each family the program prints
// - the time per byte at 4 MB against the time per byte at 256 KB (target: at most 1.3: linear),
//   sizes at which the family's own work dominates, not the caches; past 1 MB the input comes
//   in pieces of 1 MB (frames, calls or replies), one after another, as the readers refuse more
//   in one;
// - the time at 1 MB against the bare parse of the same bytes in the same run: zlib inflate and
//   JSON parse for room frames, the AMF reader for RTMP, QXmlStreamReader to the end for XML
//   (target: at most 20, or at most 0.3 s, whichever allows more);
// - the heap a 1 MB run needs at its peak above what was held before it, per MB of input
//   (target: at most 50 MB per MB);
// - the event loop's longest stall while 1 MB is fed: the longest gap between two turns of the
//   loop from when the bytes are handed over (target: at most 100 ms);
// - for a family whose case sends an ordinary frame after the flood (a chat line, a loudspeaker
//   line), when that frame's handler has run, from when the flood's bytes were handed over
//   (target: at most 1 s); "-" for the others, "closed" where the readers refuse the flood and
//   its connection closes, as it does in the client, with the marker.
// Medians: runs at 256 KB and at 4 MB repeat until they add up to a second (at least 5 and 3),
// 3 runs at 1 MB, 5 bare parses. Each family runs in a process of its own, which is stopped
// when a run outlasts 10 s or, at 1 MB and 4 MB, the time that the 256 KB runs allow a linear
// family, if longer: it is reported as a miss, with the bounds that its time implies. A bare
// reader that is stopped (QXmlStreamReader on many attributes is not linear) counts with the cap
// as its time. Input that the readers refuse, as the client does, is marked "refused".
// Arguments pick families by name or by the start of one ("text", "lobby", "xml.attributes");
// none runs them all. Exits non-zero on any miss. `--corpus FOLDER` instead writes a small input
// of each family for the fuzz targets (tests/fuzz/corpus).
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>

#include "app/GlobalObject.h"
#include "app/RoomColumns.h"
#include "hostile/ChannelInputs.h"
#include "hostile/DownloadsCase.h"
#include "hostile/FamilyBench.h"
#include "hostile/FriendListCase.h"
#include "hostile/FuzzCorpus.h"
#include "hostile/HelpPageCase.h"
#include "hostile/HostileInputs.h"
#include "hostile/LobbyCase.h"
#include "hostile/LoudspeakerCase.h"
#include "hostile/PictureCase.h"
#include "hostile/PictureInputs.h"
#include "hostile/ReplyCase.h"
#include "hostile/RoomBoxesCase.h"
#include "hostile/RoomFramesCase.h"
#include "hostile/RoomSweep.h"
#include "hostile/ServiceSweeps.h"
#include "hostile/TileRowsCase.h"
#include "hostile/VoiceAudioCase.h"
#include "platform/XmlDocument.h"
#include "profile/XingXiangListModel.h"
#include "room/RoomMoonCard.h"
#include "room/RoomRowReader.h"
#include "seats/RoomUser_ShuPing.h"

namespace {

std::vector<Family> families()
{
    using namespace HostileInputs;
    using Shown = LoudspeakerCase::Shown;
    using Read = ReplyCase::Read;
    std::vector<Family> all;
    for (const QString& kind : textKinds()) {
        const RoomFramesCase::Build frame = [kind](qsizetype n) { return publicMessage(text(kind, n)); };
        const LoudspeakerCase::Build line = [kind](qsizetype n) { return posting(kind, n); };
        all.push_back(family<RoomFramesCase>("text." + kind + ".room", frame));
        all.push_back(family<LoudspeakerCase>("text." + kind + ".ticker", Shown::Ticker, line));
        all.push_back(family<LoudspeakerCase>("text." + kind + ".page", Shown::Page, line));
    }
    all.push_back(family<RoomFramesCase>("logs.gameend", RoomFramesCase::Build(gameEnd)));
    all.push_back(family<RoomFramesCase>("logs.chat", RoomFramesCase::Build(chat)));
    all.push_back(family<RoomFramesCase>("seats.alltouxiang", RoomFramesCase::Build(surrenderSeats)));
    all.push_back(family<RoomFramesCase>("arrivals.usercome", RoomFramesCase::Build(arrivals)));
    all.push_back(family<RoomFramesCase>("arrivals.large-field", RoomFramesCase::Build(arrivalsWithLargeField)));
    all.push_back(family<RoomBoxesCase>("boxes.giftresult", RoomFramesCase::Build(giftResults)));
    all.push_back(family<RoomFramesCase>("notes.actionend", RoomFramesCase::Build(dawnNotes)));
    all.push_back(family<DownloadsCase>("downloads.new-players"));
    all.push_back(family<LobbyCase>("lobby.empty-rows", ReplyCase::Build(lobbyOfEmptyRows)));
    all.push_back(family<LobbyCase>("lobby.many-rows", ReplyCase::Build(lobbyPastTheCap)));
    all.push_back(family<FriendListCase>("web.friend-rows"));
    all.push_back(family<HelpPageCase>("web.help-page"));
    all.push_back(family<TileRowsCase>("web.tile-rows"));
    const ReplyCase::Build columns = rowOfDescendingColumns;
    const Read roomRow = [](const QString& r) { RoomRowReader::firstRow(r); };
    const Read invitationRow = [](const QString& r) { RoomColumns::firstRow(r); };
    all.push_back(family<ReplyCase>("columns.room-row", columns, roomRow));
    all.push_back(family<ReplyCase>("columns.invitation-row", columns, invitationRow));
    const Read xml = [](const QString& r) { XmlDocument::parse(r); };
    all.push_back(family<ReplyCase>("xml.attributes", ReplyCase::Build(elementOfAttributes), xml));
    all.push_back(family<ReplyCase>("xml.namespaces", ReplyCase::Build(namespacePrefixes), xml));
    all.push_back(family<LoudspeakerCase>("amf.fenglist", Shown::Page, LoudspeakerCase::Build(fengList)));
    all.push_back(family<LoudspeakerCase>("loudspeaker.aggregate", Shown::Ticker,
                                          LoudspeakerCase::Build(ChannelInputs::postingAggregate)));
    all.push_back(family<LoudspeakerCase>("loudspeaker.burst", Shown::Ticker,
                                          LoudspeakerCase::Build(ChannelInputs::postingBurst)));
    all.push_back(family<LoudspeakerCase>("page.burst", Shown::Page, LoudspeakerCase::Build(ChannelInputs::postingBurst)));
    all.push_back(family<LoudspeakerCase>("page.fenglist-lines", Shown::Page,
                                          LoudspeakerCase::Build(ChannelInputs::fengListLines)));
    all.push_back(family<LoudspeakerCase>("page.long-lines", Shown::Page, LoudspeakerCase::Build(ChannelInputs::longPostings)));
    all.push_back(family<LoudspeakerCase>("invitations.oyaoqing", Shown::Invitations,
                                          LoudspeakerCase::Build(ChannelInputs::invitations)));
    all.push_back(family<VoiceAudioCase>("voice.audio"));
    all.push_back(family<ReplyCase>("user.lists", ReplyCase::Build(userDocument),
                                    Read([](const QString& r) { GlobalObject::UpdateUserInfo(r); })));
    // Pictures: the input is the picture's bytes, one picture on every box of its path.
    using Picture = PictureCase::Build;
    const PictureCase::Path seats{{RoomUser_ShuPing::MaxAvatarBytes, RoomUser_ShuPing::MaxAvatarSide},
                                  QSize(114, 100), Qt::KeepAspectRatioByExpanding, 18};
    const PictureCase::Path card{{RoomMoonCard::MaxPictureBytes, RoomMoonCard::MaxPictureSide}, QSize(250, 353),
                                 Qt::IgnoreAspectRatio, 1};
    const PictureCase::Path tiles{{XingXiangListModel::MaxPictureBytes, XingXiangListModel::MaxPictureSide},
                                  QSize(114, 264), Qt::IgnoreAspectRatio, 20};
    const auto manyScans = [](int side) { return Picture([side](qsizetype n) { return PictureInputs::manyScans(side, n); }); };
    const Picture icoOfLargePng = PictureInputs::icoOfLargePng;
    const Picture tilePng = PictureInputs::tilePng;
    all.push_back(family<PictureCase>("pictures.progressive-scans.seats", manyScans(1024), seats));
    all.push_back(family<PictureCase>("pictures.progressive-scans.card", manyScans(2048), card));
    all.push_back(family<PictureCase>("pictures.ico-large-png.seats", icoOfLargePng, seats));
    all.push_back(family<PictureCase>("pictures.ico-large-png.card", icoOfLargePng, card));
    all.push_back(family<PictureCase>("pictures.tiles.png", tilePng, tiles));
    all.push_back(family<PictureCase>("pictures.tiles.ico", icoOfLargePng, tiles));
    RoomSweep::addFamilies(all);
    ServiceSweeps::addFamilies(all);
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Family> all = families();
    // Small entries of every family for the fuzz targets' corpora (tests/fuzz/corpus).
    if (argc == 3 && QByteArray(argv[1]) == "--corpus") {
        QStringList names;
        for (const Family& family : all)
            names << family.name;
        return FuzzCorpus::write(QString::fromLocal8Bit(argv[2]), names) == 0 ? 0 : 1;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--family") {
        for (const Family& family : all)
            if (family.name == QLatin1String(argv[2]))
                return FamilyBench::measure(family);
        return 2;
    }
    QCoreApplication app(argc, argv);
    std::vector<Family> chosen;
    const QStringList filters = app.arguments().mid(1);
    for (const Family& family : all)
        if (filters.isEmpty() || std::any_of(filters.begin(), filters.end(), [&](const QString& filter) {
                return family.name == filter || family.name.startsWith(filter + '.');
            }))
            chosen.push_back(family);
    if (chosen.empty()) {
        std::fprintf(stderr, "no family matches; the families are:\n");
        for (const Family& family : all)
            std::fprintf(stderr, "  %s\n", qPrintable(family.name));
        return 2;
    }
    return FamilyBench::run(chosen) == 0 ? 0 : 1;
}
