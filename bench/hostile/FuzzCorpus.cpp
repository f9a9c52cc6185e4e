#include "FuzzCorpus.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "ChannelInputs.h"
#include "ChannelSweep.h"
#include "FriendListCase.h"
#include "HelpPageCase.h"
#include "HostileInputs.h"
#include "RoomSweep.h"
#include "RoomTestKit.h"
#include "TableInputs.h"
#include "TileRowsCase.h"
#include "VoiceAudioCase.h"
#include "WebSweep.h"
#include "app/Global.h"
#include "room/RoomFrameCodec.h"

namespace FuzzCorpus {

namespace {

struct Entry {
    const char* target;
    QString name;
    QStringList families;
    QByteArray input;
};

// Families whose inputs no fuzz target reads: pictures are decoded by Qt's image readers, behind
// the byte and side caps of each path.
const QStringList BeyondEveryTarget{QStringLiteral("pictures.")};

// For fuzz_frames: one message per line, each framed by the target as the server frames it (its
// first byte 1), after the entry into the room that the bench's room screen makes.
QByteArray roomLines(const HostileInputs::Frames& frames)
{
    using namespace RoomTestKit;
    const QJsonObject entry{{"command", "INROOM"},
                            {"index", 0},
                            {"data", snapshot(QJsonArray{seat(20001, 1), seat(viewerId, 0)})}};
    QByteArray lines = QByteArray(1, '\1') + QJsonDocument(entry).toJson(QJsonDocument::Compact);
    for (const QByteArray& frame : frames.frames) {
        const auto json = RoomFrameCodec::inflateBody(frame.constData() + RoomFrameCodec::LengthDigits,
                                                      frame.size() - RoomFrameCodec::LengthDigits,
                                                      Global::MaxInflatedBytes);
        if (!json)
            qFatal("a frame of the bench's does not inflate");
        lines += '\n' + *json;
    }
    return lines;
}

// For fuzz_rtmp and fuzz_loudspeaker: the service accepts the connect, and the chunk stream comes
// in pieces of 2,160 bytes (its first byte 255), so that a piece brings many short calls at once.
QByteArray chunkStream(const HostileInputs::Call& call)
{
    return QByteArray(1, '\xff') + call.wire;
}

// For fuzz_markup: a loudspeaker line as the target takes one, the sender's name on the first line.
QByteArray line(const QString& text)
{
    return (QStringLiteral("路人甲\n") + text).toUtf8();
}

// Each channel family through the channel's handlers, and through the bare connection.
void addChannel(std::vector<Entry>& entries, const QString& name, const QStringList& families,
                const HostileInputs::Call& call)
{
    entries.push_back({"fuzz_loudspeaker", name, families, chunkStream(call)});
    entries.push_back({"fuzz_rtmp", name, families, chunkStream(call)});
}

// Each call the sweep makes of a service, in every shape and both encodings one after another on
// one chunk stream: the loudspeaker's through its channel, as `addChannel`; the other services'
// through the bare connection, which is all that fuzz_rtmp reads of them.
void addServiceCalls(std::vector<Entry>& entries)
{
    // A call of each shape this large still has the shape: records, members, a long text.
    constexpr qsizetype ShapeBytes = 1024;
    const QList<ChannelSweep::Sweep> sweeps = ChannelSweep::sweeps();
    for (qsizetype first = 0; first < sweeps.size();) {
        const ChannelSweep::Sweep& call = sweeps[first];
        QStringList families;
        HostileInputs::Call calls;
        for (; first < sweeps.size() && sweeps[first].service == call.service && sweeps[first].call == call.call; ++first) {
            families << sweeps[first].family;
            calls.wire += sweeps[first].build(ShapeBytes).wire;
        }
        const QString name = QStringLiteral("sweep.rtmp.%1.%2").arg(ServiceClients::name(call.service), call.call);
        if (call.service == ServiceClients::Service::Loudspeaker)
            addChannel(entries, name, families, calls);
        else
            entries.push_back({"fuzz_rtmp", name, families, chunkStream(calls)});
    }
}

// One entry for each input of a target: a family whose input another family of the target
// already brings (the same call to two services, which fuzz_rtmp reads alike; the same reply to
// methods whose replies have the same rows) joins that entry, named after the first.
std::vector<Entry> unique(std::vector<Entry> all)
{
    std::vector<Entry> kept;
    for (Entry& entry : all) {
        const auto same = std::find_if(kept.begin(), kept.end(), [&entry](const Entry& k) {
            return qstrcmp(k.target, entry.target) == 0 && k.input == entry.input;
        });
        if (same == kept.end())
            kept.push_back(std::move(entry));
        else
            same->families += entry.families;
    }
    return kept;
}

std::vector<Entry> entries()
{
    using namespace HostileInputs;
    std::vector<Entry> all;
    for (const QString& kind : textKinds()) {
        const QString family = QStringLiteral("text.") + kind;
        all.push_back({"fuzz_frames", family + ".room", {family + ".room"}, roomLines(publicMessage(text(kind, 1500)))});
        const QStringList shown{family + ".ticker", family + ".page"};
        all.push_back({"fuzz_markup", family, shown, line(text(kind, 1500))});
        addChannel(all, family, shown, posting(kind, 1600));
    }
    const auto room = [&all](const QString& family, const Frames& frames) {
        all.push_back({"fuzz_frames", family, {family}, roomLines(frames)});
    };
    room(QStringLiteral("logs.gameend"), gameEnd(2000));
    room(QStringLiteral("logs.chat"), chat(1500));
    room(QStringLiteral("seats.alltouxiang"), surrenderSeats(1000));
    room(QStringLiteral("arrivals.usercome"), arrivals(2000));
    // One arrival past the table: its nickname alone is 24 KB of JSON.
    room(QStringLiteral("arrivals.large-field"), arrivalsWithLargeField(1000));
    room(QStringLiteral("boxes.giftresult"), giftResults(1000));
    room(QStringLiteral("notes.actionend"), dawnNotes(2000));
    room(QStringLiteral("downloads.new-players"), TableInputs::newPlayers(2000));
    // Every command of the room's table, its shapes one after another in one entry.
    for (const RoomDispatcher::Command& command : RoomDispatcher::commands()) {
        const QString family = QStringLiteral("sweep.room.") + QLatin1String(command.name);
        QStringList families;
        Frames shapes;
        for (const RoomCommandShapes::Shape shape : RoomCommandShapes::shapes(command)) {
            families << family + '.' + QLatin1String(RoomCommandShapes::name(shape));
            shapes.frames += RoomSweep::frames(command, shape, 1500).frames;
        }
        all.push_back({"fuzz_frames", family, families, roomLines(shapes)});
    }

    const auto reply = [&all](const QString& family, const QStringList& families, const QString& xml) {
        all.push_back({"fuzz_xml", family, families, xml.toUtf8()});
    };
    reply(QStringLiteral("lobby.empty-rows"), {QStringLiteral("lobby.empty-rows")}, lobbyOfEmptyRows(2000));
    reply(QStringLiteral("lobby.many-rows"), {QStringLiteral("lobby.many-rows")}, lobbyPastTheCap(8000));
    reply(QStringLiteral("web.friend-rows"), {QStringLiteral("web.friend-rows")}, FriendListCase::emptyRows(2000));
    reply(QStringLiteral("columns"), {QStringLiteral("columns.room-row"), QStringLiteral("columns.invitation-row")},
          rowOfDescendingColumns(4000));
    reply(QStringLiteral("xml.attributes"), {QStringLiteral("xml.attributes")}, elementOfAttributes(3000));
    reply(QStringLiteral("xml.namespaces"), {QStringLiteral("xml.namespaces")}, namespacePrefixes(3000));
    reply(QStringLiteral("user.lists"), {QStringLiteral("user.lists")}, userDocument(3000));
    reply(QStringLiteral("web.tile-rows"), {QStringLiteral("web.tile-rows")}, TileRowsCase::looks(2000));
    for (const WebSweep::Sweep& sweep : WebSweep::sweeps())
        reply(sweep.family, {sweep.family}, sweep.build(1024));
    all.push_back({"fuzz_markup", QStringLiteral("web.help-page"), {QStringLiteral("web.help-page")},
                   HelpPageCase::page(2000).toUtf8()});

    // A ban list of 125 references to one text of 4,000 characters.
    const Call banList = fengList(16 * 1024);
    all.push_back({"fuzz_amf", QStringLiteral("amf.fenglist"), {QStringLiteral("amf.fenglist")}, banList.amf});
    addChannel(all, QStringLiteral("amf.fenglist"), {QStringLiteral("amf.fenglist")}, banList);
    const Call banLines = ChannelInputs::fengListLines(2000);
    all.push_back({"fuzz_amf", QStringLiteral("page.fenglist-lines"), {QStringLiteral("page.fenglist-lines")},
                   banLines.amf});
    addChannel(all, QStringLiteral("page.fenglist-lines"), {QStringLiteral("page.fenglist-lines")}, banLines);
    addChannel(all, QStringLiteral("loudspeaker.aggregate"), {QStringLiteral("loudspeaker.aggregate")},
               ChannelInputs::postingAggregate(2000));
    addChannel(all, QStringLiteral("loudspeaker.burst"),
               {QStringLiteral("loudspeaker.burst"), QStringLiteral("page.burst")}, ChannelInputs::postingBurst(2000));
    // Two lines of 4,000 characters.
    addChannel(all, QStringLiteral("page.long-lines"), {QStringLiteral("page.long-lines")},
               ChannelInputs::longPostings(8000));
    addChannel(all, QStringLiteral("invitations.oyaoqing"), {QStringLiteral("invitations.oyaoqing")},
               ChannelInputs::invitations(2000));
    addServiceCalls(all);
    HostileInputs::Call audio;
    audio.wire = VoiceAudioCase::streamWithAudio(2000);
    all.push_back({"fuzz_rtmp", QStringLiteral("voice.audio"), {QStringLiteral("voice.audio")}, chunkStream(audio)});
    return unique(std::move(all));
}

} // namespace

int write(const QString& folder, const QStringList& families)
{
    QStringList covered;
    for (const Entry& entry : entries()) {
        const QString target = QDir(folder).filePath(QLatin1String(entry.target));
        QFile file(QDir(target).filePath(entry.name));
        if (!QDir().mkpath(target) || !file.open(QIODevice::WriteOnly) || file.write(entry.input) != entry.input.size())
            qFatal("could not write %s", qPrintable(file.fileName()));
        std::printf("%-40s %7lld bytes: %s\n", qPrintable(QDir(folder).relativeFilePath(file.fileName())),
                    static_cast<long long>(entry.input.size()), qPrintable(entry.families.join(QStringLiteral(", "))));
        covered += entry.families;
    }
    int missing = 0;
    for (const QString& family : families) {
        const bool beyond = std::any_of(BeyondEveryTarget.begin(), BeyondEveryTarget.end(),
                                        [&](const QString& start) { return family.startsWith(start); });
        if (!covered.contains(family) && !beyond) {
            std::printf("no entry stands for %s\n", qPrintable(family));
            ++missing;
        }
    }
    return missing;
}

} // namespace FuzzCorpus
