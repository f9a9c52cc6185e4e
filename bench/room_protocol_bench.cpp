// The room protocol layer alone — framing, inflate, JSON, dispatch to a handler that only
// records the command — over a mix of server frames as a game produces them, against bare zlib
// inflate + JSON parse of the same bodies, measured in the same run. Prints the ratio.
#include <algorithm>
#include <cstdio>

#include <zlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/Global.h"
#include "room/RoomDispatcher.h"
#include "room/RoomFrameCodec.h"

namespace {

// Field values follow from the seat number, so that the seats differ: seat 5 is not alive (5 % 5
// is 0) and has Identity 5, while IsMaster is true for seat 1 alone.
QJsonObject seat(int i)
{
    return QJsonObject{{"UserID", 20000 + i}, {"Position", i}, {"Identity", i % 6}, {"Alive", i % 5 != 0},
                       {"TuoGuan", false}, {"IsMaster", i == 1}, {"JingZhang", i == 3}, {"HadLeft", false},
                       {"DiSanFang", false}, {"CH", false}, {"TX", i == 7}, {"QA", i == 8},
                       {"User", QJsonObject{{"NickName", QStringLiteral("玩家%1号").arg(i)}, {"Sex", i % 2 == 0},
                                            {"UserLevel", i % 3}, {"LastLiveTime", "1734300000"}, {"JingYan", 3200 + i},
                                            {"Score", 1500 + i * 7}, {"Charm", 40}, {"Leader", 2}, {"Act", 9},
                                            {"Knife", 1}, {"HeiMai", 3}, {"YanSi", 1}, {"Gift", 12}, {"twin", "88"},
                                            {"ZCS", "160"}, {"GName", "月光公会"}, {"NNHName", ""}, {"NNWName", ""}}}};
}

// Positions count from 1, so seats(12) holds positions 1 to 12 and never a 0.
QJsonArray seats(int n)
{
    QJsonArray list;
    for (int i = 1; i <= n; ++i)
        list.append(seat(i));
    return list;
}

// Wraps data, which may be an object, an array or a plain string, in the command/data envelope
// that bare() reads back, as compact UTF-8 JSON.
QByteArray message(const char* command, const QJsonValue& data)
{
    return QJsonDocument(QJsonObject{{"command", command}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// One game's worth of server messages: chat dominates, seats and phases come in between.
QList<QByteArray> mix()
{
    // The list comes to 241 messages: 6 before the rounds, 78 in each of the three rounds and
    // GAMEEND. 144 of them are PUBLICMESSAGE (3 rounds, 12 speakers, 4 lines each).
    QList<QByteArray> texts;
    texts << message("INROOM", QJsonObject{{"RoomUsers", seats(12)}, {"Step", 0}, {"Status", 0}, {"YesNo", true},
                                           {"LastMoon", ""}, {"CunZhangDead", false},
                                           {"StartTime", "2026-12-16 20:00:00"}, {"CurrentFayan", 0}});
    for (int i = 0; i < 4; ++i)
        texts << message("USERCOME", seat(9 + i));
    texts << message("START", seats(12));
    for (int round = 0; round < 3; ++round) {
        texts << message("ACTIONBEGIN", "") << message("ACTION_BACK", "2|1")
              << message("ACTIONEND", QJsonObject{{"Message", "昨晚<font color=\"#ff0000\">[4]</font>号玩家死亡"},
                                                  {"Moon", ""}, {"RoomUsers", seats(12)}});
        for (int p = 1; p <= 12; ++p) {
            texts << message("FAYANBEGIN", seat(p));
            for (int m = 0; m < 4; ++m)
                texts << message("PUBLICMESSAGE", QJsonObject{{"MSG", QStringLiteral("我是好人，%1号发言有问题").arg(m + 1)},
                                                              {"SendUser", seat(p)}});
        }
        texts << message("VOTEBEGIN", "");
        // Each player votes for the next seat and the last wraps round: 1 votes for 2, 12 for 1.
        for (int p = 1; p <= 12; ++p)
            texts << message("VOTE", QJsonObject{{"RoomUser", QJsonObject{{"Position", p}}},
                                                 {"Vote", QJsonObject{{"TargetPosition", (p % 12) + 1}}}});
        texts << message("VOTEEND", QJsonObject{{"VoteString", "1,2,3"}, {"OutUser", seat(5)},
                                                {"RoomUsers", seats(12)}, {"Message", "[5]号玩家被投出"}});
        texts << message("KOUFEN", QJsonObject{{"Type", 1}, {"Pos", 5}, {"Score", 20}});
    }
    texts << message("GAMEEND", QJsonObject{{"Messages", QJsonArray{"好人胜利", "狼人失败"}}});
    return texts;
}

// The baseline: each body is inflated into one reused buffer and parsed, with no framing or
// dispatch. A body that does not inflate within 1 MiB is skipped, which would make this side look
// faster than it is.
qint64 bare(const QList<QByteArray>& bodies, int rounds, int& seen)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray out(1 << 20, '\0');
    for (int r = 0; r < rounds; ++r) {
        for (const QByteArray& body : bodies) {
            // uncompress reads this as the room available and overwrites it with the inflated
            // length, so it must be set again for every body.
            uLongf size = static_cast<uLongf>(out.size());
            if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(body.constData()),
                           static_cast<uLong>(body.size() - 1)) != Z_OK)
                continue;
            // fromRawData copies nothing: the parser reads straight from out, which must not
            // change until the parse is done.
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(out.constData(), qsizetype(size)));
            // Adding up the command lengths uses each parse result and lets main check that
            // something was parsed.
            seen += doc.object().value(QLatin1String("command")).toString().size();
        }
    }
    return timer.nsecsElapsed();
}

qint64 layer(const QList<QByteArray>& packets, const RoomDispatcher& dispatcher, int rounds)
{
    QElapsedTimer timer;
    timer.start();
    // One codec serves all rounds, because a frame cut by a packet's end has to wait in it for the
    // next packet. The stream ends on a frame boundary, so each round starts clean.
    RoomFrameCodec codec(Global::MaxInflatedBytes);
    for (int r = 0; r < rounds; ++r) {
        for (const QByteArray& packet : packets) {
            codec.append(packet);
            // A packet may complete several frames or none, so the codec is drained until it
            // reports anything but a message.
            for (RoomFrameCodec::Result result = codec.next(); result.status == RoomFrameCodec::Status::Message;
                 result = codec.next())
                dispatcher.dispatch(result.json);
        }
    }
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi and is raised to 1, so the division by frames
    // below never meets zero.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 40;

    QList<QByteArray> bodies;
    QByteArray stream;
    for (const QByteArray& text : mix()) {
        const QByteArray body = Global::Compress(QString::fromUtf8(text)); // zlib stream + extra byte
        bodies << body;
        // Each frame is the body's length in five zero-padded digits, then the body: 312 bytes are
        // announced as 00312. The length includes the extra byte.
        stream += QByteArray::number(body.size()).rightJustified(5, '0') + body;
    }
    // The bytes as TCP delivers them: segments of at most 1448 bytes, cutting frames anywhere.
    QList<QByteArray> packets;
    for (qsizetype at = 0; at < stream.size(); at += 1448)
        packets << stream.mid(at, 1448);

    // The handlers hold a reference to this table, so it is declared before the dispatcher and
    // outlives it.
    QHash<QString, int> recorded;
    RoomDispatcher dispatcher;
    for (const RoomDispatcher::Command& command : RoomDispatcher::commands()) {
        const QString name = QString::fromLatin1(command.name);
        // The name is captured by value because the loop's own string is gone by the time a
        // handler runs.
        dispatcher.setCommandHandler(name, [&recorded, name](const QJsonValue&) { ++recorded[name]; });
    }

    int seen = 0;
    qint64 bestBare = std::numeric_limits<qint64>::max(), bestLayer = bestBare;
    // The warm-up times are dropped, but these runs still add to recorded and seen.
    layer(packets, dispatcher, 2); // warm-up
    bare(bodies, 2, seen);
    // The two sides alternate and each keeps its fastest of seven runs, so that a passing load on
    // the machine weighs little on the ratio.
    for (int rep = 0; rep < 7; ++rep) {
        bestBare = std::min(bestBare, bare(bodies, rounds, seen));
        bestLayer = std::min(bestLayer, layer(packets, dispatcher, rounds));
    }
    // With the default 40 rounds this is 241 * 40 = 9640 frames; nanoseconds over frames over 1000
    // gives microseconds per frame.
    const double frames = double(bodies.size()) * rounds;
    std::printf("frames per round: %lld, bytes per round: %lld, rounds: %d\n", static_cast<long long>(bodies.size()),
                static_cast<long long>(stream.size()), rounds);
    std::printf("bare inflate + JSON parse: %.2f us/frame\n", bestBare / frames / 1000.0);
    std::printf("protocol layer:            %.2f us/frame\n", bestLayer / frames / 1000.0);
    const double ratio = double(bestLayer) / double(bestBare);
    std::printf("ratio (layer / bare): %.3f (target at most 1.3) %s\n", ratio, ratio <= 1.3 ? "ok" : "OVER TARGET");
    // The exit code tells only whether both sides really handled messages; a ratio over the target
    // is printed but does not change it.
    return seen > 0 && recorded.value("PUBLICMESSAGE") > 0 ? 0 : 1;
}
