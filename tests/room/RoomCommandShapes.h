#pragma once
// What a hostile room server may put in any command of the client's table, in three shapes that
// need no knowledge of the command, so that a command added to the table is covered as it is:
// - records: the data as long lists of seat-like records (as an array, as an object whose every
//   list a handler reads is long, and as a long text of seat numbers);
// - fields: one record whose every text is long, with very many members no handler knows;
// - flood: many small, plausible messages, one after another.
// Records carry every key that a room handler reads, with plausible values, distinct user IDs and
// seats 1 to 18 as well as out of range. The room tests and hostile_input_bench share them.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include "RoomTestKit.h"
#include "room/RoomDispatcher.h"

namespace RoomCommandShapes {

enum class Shape { Records, Fields, Flood };

inline const char* name(Shape shape)
{
    switch (shape) {
    case Shape::Records:
        return "records";
    case Shape::Fields:
        return "fields";
    case Shape::Flood:
        return "flood";
    }
    return "";
}

// A command that takes no data can only be sent again and again.
inline QList<Shape> shapes(const RoomDispatcher::Command& command)
{
    if (!command.takesData)
        return {Shape::Flood};
    return {Shape::Records, Shape::Fields, Shape::Flood};
}

namespace detail {

// Seats a record names in turn: every seat of a table, none, and some that no table has.
inline constexpr int Positions[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 19, -1, 99};
inline constexpr int PositionCount = int(std::size(Positions));

inline int position(int i) { return Positions[i % PositionCount]; }
inline int userId(int i) { return 30000 + i; }

inline QJsonObject user(int i, const QString& nick)
{
    return QJsonObject{{"NickName", nick}, {"Sex", i % 2 == 0}, {"UserLevel", QString::number(i % 30)},
                       {"LastLiveTime", "0"}, {"UserID", userId(i)}};
}

// The i-th record of a list: a player with every member that a handler reads of a seat.
inline QJsonObject record(int i)
{
    return QJsonObject{{"UserID", userId(i)},   {"Position", position(i)},  {"Identity", i % 13},
                       {"Alive", i % 3 != 0},   {"TuoGuan", i % 5 == 0},    {"IsMaster", i == 0},
                       {"JingZhang", i % 7 == 0}, {"HadLeft", i % 11 == 0}, {"CH", i % 4 == 0},
                       {"TX", i % 2},           {"QA", (i + 1) % 2},        {"SF", i % 13},
                       {"TargetPosition", position(i + 5)}, {"User", user(i, QStringLiteral("玩家%1").arg(userId(i)))}};
}

inline QJsonObject note(int i)
{
    // For everybody, for the viewer, for someone else.
    const int to = i % 3 == 0 ? 0 : i % 3 == 1 ? RoomTestKit::viewerId : userId(i);
    return QJsonObject{{"UserID", to}, {"Message", QStringLiteral("%1号玩家被毒害了！").arg(position(i))}};
}

inline QString line(int i)
{
    return QStringLiteral("%1号玩家投给了%2号玩家").arg(position(i)).arg(position(i + 1));
}

// Every member but the lists that a handler reads of a command's data object, for record `i`.
inline QJsonObject scalars(int i)
{
    QJsonObject data = record(i);
    const QJsonObject more{{"Moon", ""},
                           {"Step", 2},
                           {"Status", i % 4},
                           {"YesNo", true},
                           {"LastMoon", ""},
                           {"CunZhangDead", false},
                           {"StartTime", "2026-12-16 20:00:00"},
                           {"CurrentFayan", position(i)},
                           {"FaYanUser", position(i)},
                           {"YiYanUser", position(i + 1)},
                           {"ShouHuUser", position(i + 2)},
                           {"QLUser1", position(i + 3)},
                           {"QLUser2", position(i + 4)},
                           {"S", userId(i)},
                           {"T", userId(i + 1)},
                           {"Type", i % 3},
                           {"Score", 5},
                           {"position", position(i)},
                           {"QLPosition", position(i + 1)},
                           {"HunXueLian", i % 2 == 0},
                           {"MSG", QStringLiteral("第%1句，今晚我是好人").arg(i)},
                           {"Message", note(i).value("Message")},
                           {"SendUser", record(i)},
                           {"RoomUser", record(i + 1)},
                           {"OutUser", record(i + 2)},
                           {"TargetUser", record(i + 3)},
                           {"Gift", QJsonObject{{"GiftName", "玫瑰"}}},
                           {"GameAction", QJsonObject{{"Action", i % 8}, {"TargetPosition", position(i + 6)}}},
                           {"Vote", QJsonObject{{"TargetPosition", position(i + 7)}}}};
    for (auto it = more.begin(); it != more.end(); ++it)
        data.insert(it.key(), it.value());
    return data;
}

// Seat numbers as a text list ("1,2,…") and other texts a command may carry ("3|7").
inline QString seatText(int from, qsizetype chars)
{
    QString text;
    for (int i = from; text.size() < chars; ++i)
        text += QString::number(position(i)) + (i % 5 == 4 ? QLatin1Char('|') : QLatin1Char(','));
    return text;
}

inline QByteArray message(const char* command, const QJsonValue& data)
{
    return QJsonDocument(QJsonObject{{"command", QLatin1String(command)}, {"index", 0}, {"data", data}})
        .toJson(QJsonDocument::Compact);
}

// Roughly what one unit of a records object takes: a record, a note and two lines.
inline constexpr qsizetype UnitBytes = 420;
inline constexpr qsizetype RecordBytes = 260;

inline QByteArray recordsArray(const char* command, int first, qsizetype bytes)
{
    QJsonArray users;
    for (qsizetype n = 0; n < std::max<qsizetype>(1, bytes / RecordBytes); ++n)
        users.append(record(first + int(n)));
    return message(command, users);
}

inline QByteArray recordsObject(const char* command, int first, qsizetype bytes)
{
    QJsonArray users, notes, votes, lines;
    for (qsizetype n = 0; n < std::max<qsizetype>(1, bytes / UnitBytes); ++n) {
        const int i = first + int(n);
        users.append(record(i));
        notes.append(note(i));
        votes.append(line(i));
        lines.append(line(i + 1));
    }
    QJsonObject data = scalars(first);
    data.insert("RoomUsers", users);
    data.insert("Notes", notes);
    data.insert("VoteString", votes);
    data.insert("Messages", lines);
    data.insert("UserMessages", notes);
    return message(command, data);
}

// A text of about `chars` characters: Chinese, Latin and a character outside the basic plane.
inline QString longText(qsizetype chars)
{
    static const QString unit = QStringLiteral("狼人杀abc\U0001F43Axyz ");
    return unit.repeated(std::max<qsizetype>(1, chars / unit.size()));
}

// Every text of `value` (recursively) replaced by a long one, every number and flag too.
inline QJsonValue lengthened(const QJsonValue& value, qsizetype chars)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = lengthened(it.value(), chars);
        return object;
    }
    if (value.isArray()) {
        QJsonArray list = value.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i] = lengthened(list.at(i), chars);
        return list;
    }
    return longText(chars);
}

// One record with every member long (half of `bytes`) and members that no handler knows (the
// other half), written as text: a QJsonObject takes members in time linear in its size.
inline QByteArray fieldsObject(const char* command, qsizetype bytes, bool inArray)
{
    QJsonObject data = scalars(0);
    data.insert("RoomUsers", QJsonArray{record(1)});
    data.insert("Notes", QJsonArray{note(1)});
    data.insert("VoteString", QJsonArray{line(1)});
    data.insert("Messages", QJsonArray{line(2)});
    // About 120 texts in all, nested ones counted.
    const QJsonObject known = lengthened(data, std::max<qsizetype>(8, bytes / 2 / 3 / 120)).toObject();
    QByteArray json = QJsonDocument(known).toJson(QJsonDocument::Compact);
    json.chop(1);
    for (qsizetype n = 0; json.size() < bytes; ++n)
        json += ",\"m" + QByteArray::number(n) + "\":" + QByteArray::number(n % 10);
    json += '}';
    const QByteArray head = "{\"command\":\"" + QByteArray(command) + "\",\"index\":0,\"data\":";
    return inArray ? head + '[' + json + "]}" : head + json + '}';
}

// A small message of the kind a real table sends, the n-th of a flood.
inline QByteArray plausible(const char* command, int n)
{
    const int i = 1000 + n;
    switch (n % 5) {
    case 0: {
        QJsonObject data = scalars(i);
        data.insert("RoomUsers", QJsonArray{RoomTestKit::seat(20001, 1), RoomTestKit::seat(RoomTestKit::viewerId, 0)});
        data.insert("Notes", QJsonArray{note(i)});
        data.insert("VoteString", QJsonArray{line(i)});
        data.insert("Messages", QJsonArray{line(i)});
        return message(command, data);
    }
    case 1:
        return message(command, QJsonArray{RoomTestKit::seat(20001, 1), RoomTestKit::seat(RoomTestKit::viewerId, 0),
                                           record(i)});
    case 2:
        return message(command, QStringLiteral("%1|%2").arg(n % 3 - 2).arg(n));
    case 3:
        return message(command, seatText(n, 12));
    default:
        return message(command, QStringLiteral("[%1]号玩家").arg(position(n)));
    }
}

} // namespace detail

// The messages (JSON text, as the frames inflate) of `shape` for `command`, about `bytes` in
// all, none much over `most`.
inline QList<QByteArray> messages(const RoomDispatcher::Command& command, Shape shape, qsizetype bytes,
                                  qsizetype most)
{
    using namespace detail;
    QList<QByteArray> out;
    qsizetype total = 0;
    const auto add = [&](const QByteArray& json) {
        out << json;
        total += json.size();
    };
    const auto full = [&] { return total >= bytes; };
    if (!command.takesData) {
        const QByteArray bare = QJsonDocument(QJsonObject{{"command", QLatin1String(command.name)}, {"index", 0}})
                                    .toJson(QJsonDocument::Compact);
        while (!full())
            add(bare);
        return out;
    }
    // Each of the three forms of a shape takes a third, in messages of at most `most`.
    const qsizetype each = std::max<qsizetype>(1, std::min(most, bytes / 3));
    switch (shape) {
    case Shape::Records:
        for (int n = 0; !full(); ++n) {
            const int first = n * int(each / RecordBytes + 1);
            switch (n % 3) {
            case 0:
                add(recordsObject(command.name, first, each));
                break;
            case 1:
                add(recordsArray(command.name, first, each));
                break;
            default:
                add(message(command.name, seatText(first, each)));
            }
        }
        break;
    case Shape::Fields:
        for (int n = 0; !full(); ++n) {
            if (n % 3 == 2)
                add(message(command.name, longText(each / 3)));
            else
                add(fieldsObject(command.name, each, n % 3 == 1));
        }
        break;
    case Shape::Flood:
        for (int n = 0; !full(); ++n)
            add(plausible(command.name, n));
        break;
    }
    return out;
}

} // namespace RoomCommandShapes
