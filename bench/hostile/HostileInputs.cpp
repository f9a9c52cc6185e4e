/*
 * Generates oversized or highly repetitive inputs in three forms: room frames, loudspeaker calls
 * and XML replies. Room builders make JSON messages and append them through `addFrame`, which
 * keeps the wire bytes and the inflated size in step. Loudspeaker builders go through `command`,
 * which yields both the chunked wire form and the bare AMF values. The XML builders return plain
 * text, sized by dividing `bytes` by the length of one repeated unit.
 */
#include "HostileInputs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "FakeRoomServer.h"
#include "RoomTestKit.h"
#include "RtmpServiceCall.h"
#include "platform/AmfValue.h"
#include "platform/RtmpChunkWriter.h"
#include "room/RoomFrameCodec.h"
#include "room/RoomRowReader.h"

namespace HostileInputs {

namespace {

// `unit` repeated to about `chars`, always whole.
QString repeated(const QString& unit, qsizetype chars)
{
    // The division rounds down: 25 characters of a ten-character unit give two repeats, 20
    // characters. A request shorter than the unit, or a negative one, still gives one whole unit.
    return unit.repeated(std::max<qsizetype>(1, chars / unit.size()));
}

void addFrame(Frames& frames, const QJsonObject& message)
{
    const QByteArray json = QJsonDocument(message).toJson(QJsonDocument::Compact);
    const QByteArray frame = FakeRoomServer::frameOfText(json);
    // Past five digits of length the stream could not be followed: the input would not be one.
    if (frame.size() - RoomFrameCodec::LengthDigits > RoomFrameCodec::MaxBody)
        qFatal("a frame of %lld JSON bytes does not fit five digits", static_cast<long long>(json.size()));
    // The three members grow together. The flood builders loop until `jsonBytes` reaches their
    // target, so a frame left out of that sum would make them run longer.
    frames.frames << frame;
    frames.wire += frame;
    frames.jsonBytes += json.size();
}

QJsonObject message(const QString& command, const QJsonValue& data)
{
    return QJsonObject{{"command", command}, {"index", 0}, {"data", data}};
}

Call command(const QString& name, const AmfList& arguments)
{
    const QByteArray body = commandBody(name, arguments);
    RtmpChunkWriter chunks;
    // The wire form carries the whole body, while `amf` leaves out its first byte, the format
    // marker that stands before the values in an AMF3 command.
    return {chunks.write(commandMessage(body)), body.sliced(1)};
}

} // namespace

namespace {

// Each kind of text: what it starts with, and the unit repeated after that.
struct TextKind {
    const char* name;
    const char* head;
    const char* unit;
};

const TextKind Kinds[] = {
    {"run", "", "abcdefghij"},
    {"lt", "", "<"},
    {"spans", "", "<b>x</b><i>y</i>"},
    {"colour", "", "<font color=\"#ff0000\">x</font>"},
    {"br", "", "<br>"},
    {"words", "", "the quick brown fox jumps over the lazy dog "},
    {"pre", "<pre>", "let x = 1; // one line of a long body\n"},
};

} // namespace

QStringList textKinds()
{
    QStringList names;
    for (const TextKind& kind : Kinds)
        names << QLatin1String(kind.name);
    return names;
}

QString text(const QString& kind, qsizetype chars)
{
    for (const TextKind& known : Kinds)
        if (kind == QLatin1String(known.name))
            return QLatin1String(known.head) + repeated(QLatin1String(known.unit), chars);
    qFatal("no text of kind %s", qPrintable(kind));
}

Frames publicMessage(const QString& text)
{
    Frames frames;
    addFrame(frames, message("PUBLICMESSAGE", QJsonObject{{"MSG", text}, {"SendUser", RoomTestKit::seat(20001, 1)}}));
    return frames;
}

Frames gameEnd(qsizetype bytes)
{
    const QString result = QStringLiteral("3号玩家【月下独行】的身份是：狼人，狼人胜利！");
    // Counted in UTF-8, as the JSON is written: the line takes 67 bytes, so `each` is 70 and 1 MiB
    // holds 14,979 lines, all in one frame.
    const qsizetype each = result.toUtf8().size() + 3;  // quotes and comma
    QJsonArray lines;
    for (qsizetype i = 0; i < bytes / each; ++i)
        lines.append(result);
    Frames frames;
    addFrame(frames, message("GAMEEND", QJsonObject{{"Messages", lines}}));
    return frames;
}

Frames chat(qsizetype bytes)
{
    Frames frames;
    // The size is checked before each line is added, so the total passes `bytes` by less than one
    // frame, and a target of 0 gives no frames.
    for (int n = 0; frames.jsonBytes < bytes; ++n)
        addFrame(frames, message("PUBLICMESSAGE", RoomTestKit::chatLine(n)));
    return frames;
}

Call posting(const QString& kind, qsizetype bytes)
{
    // The command, the record and its other members take less than a hundred bytes.
    return posting(text(kind, bytes - 100));
}

Call posting(const QString& text)
{
    return command(QStringLiteral("onposting"), {AmfValue::object({{"user", AmfValue::string(QStringLiteral("路人甲"))},
                                                                    {"text", AmfValue::string(text)},
                                                                    {"type", AmfValue::integer(1)}})});
}

Call fengList(qsizetype bytes)
{
    // Key length and entry count both grow with `bytes`, so the text the references stand for
    // grows with its square. At 1 MiB the key has 262,144 characters and 8,000 entries name it
    // three times each, about 6 GB if written out.
    const AmfValue key = AmfValue::string(repeated(QStringLiteral("0123456789abcdef"), bytes / 4));
    const AmfValue entry = AmfValue::object({{"type", key}, {"userkey", key}, {"ip", key}});
    const std::vector<AmfValue> entries(std::size_t(std::max<qsizetype>(1, 8000 * bytes / (1024 * 1024))), entry);
    return command(QStringLiteral("onFengList"), {AmfValue::array(entries)});
}

QString lobbyOfEmptyRows(qsizetype bytes)
{
    // A row is five characters, so 1 MiB gives 209,715 rows; the enclosing tags come on top.
    return QStringLiteral("<NewDataSet>") + repeated(QStringLiteral("<ds/>"), bytes) + QStringLiteral("</NewDataSet>");
}

QString lobbyPastTheCap(qsizetype bytes)
{
    const QString past = QStringLiteral("<ds/>").repeated(RoomRowReader::MaxRooms + 1);
    const QString room = QStringLiteral("<ds><ID>7</ID><RoomName>room</RoomName><Step>1</Step></ds>");
    // At least one full room follows the empty rows even when those alone exceed `bytes`, so there
    // is always a row with columns past the cap.
    return QStringLiteral("<NewDataSet>") + past + repeated(room, std::max<qsizetype>(0, bytes - past.size()))
           + QStringLiteral("</NewDataSet>");
}

QString rowOfDescendingColumns(qsizetype bytes)
{
    QString xml = QStringLiteral("<NewDataSet><ds>");
    // Each column takes 20 characters with its six-digit number. The decrement follows the test,
    // so 40 bytes give c000001 and then c000000.
    for (qsizetype i = bytes / 20; i-- > 0;)
        xml += QStringLiteral("<c%1>v</c%1>").arg(i, 6, 10, QLatin1Char('0'));
    return xml + QStringLiteral("</ds></NewDataSet>");
}

QString elementOfAttributes(qsizetype bytes)
{
    QString xml = QStringLiteral("<r");
    // Twelve characters per attribute, the leading space included; the number keeps the names
    // distinct, since XML forbids repeating one within an element.
    for (qsizetype i = 0; i < bytes / 12; ++i)
        xml += QStringLiteral(" a%1=\"v\"").arg(i, 6, 10, QLatin1Char('0'));
    return xml + QStringLiteral("/>");
}

QString namespacePrefixes(qsizetype bytes)
{
    const qsizetype count = bytes / 36;
    QString xml = QStringLiteral("<r");
    // Every prefix is declared on the root, so all of them stay in scope while the reader resolves
    // each child below.
    for (qsizetype i = 0; i < count; ++i)
        xml += QStringLiteral(" xmlns:p%1=\"u:%1\"").arg(i, 6, 10, QLatin1Char('0'));
    xml += QLatin1Char('>');
    for (qsizetype i = 0; i < count; ++i)
        xml += QStringLiteral("<p%1:e/>").arg(i, 6, 10, QLatin1Char('0'));
    return xml + QStringLiteral("</r>");
}

QString userDocument(qsizetype bytes)
{
    QStringList friends;
    // Friends and guilds get half of `bytes` each: seven characters for a six-digit number and its
    // comma, eight for a guild name and its bar. At 1 MiB that is 74,898 friends and 65,536
    // guilds; the fixed members come on top.
    for (qsizetype i = 0; i < bytes / 2 / 7; ++i)
        friends << QString::number(100000 + i);
    QStringList guilds;
    for (qsizetype i = 0; i < bytes / 2 / 8; ++i)
        guilds << QStringLiteral("g%1").arg(i, 6, 10, QLatin1Char('0'));
    return QStringLiteral("<Root><UserKey>KEY1</UserKey><Detail><NewDataSet><ds><Account>acc</Account>"
                          "<NickName>月下</NickName><ID>10001</ID><Gold>99</Gold><UserLevel>1</UserLevel>"
                          "</ds></NewDataSet></Detail><Friends>%1</Friends><HeiMingDan>5,6</HeiMingDan>"
                          "<GongHui>%2</GongHui><ChatServer>chat.host</ChatServer><DaLaBaServer>dlb.host"
                          "</DaLaBaServer><ZhiDaoServer>zd.host</ZhiDaoServer><ZDY>0</ZDY><IP>10.1.2.3</IP>"
                          "<CTK>未购买</CTK></Root>")
        .arg(friends.join(QLatin1Char(',')), guilds.join(QLatin1Char('|')));
}

namespace {

// The table as every room flood starts from: seat 1 taken, the viewer standing, and
// `spectators` more watching; sent first so that each run of a family starts from it.
void seatTable(Frames& frames, int spectators)
{
    QJsonArray users{RoomTestKit::seat(20001, 1), RoomTestKit::seat(RoomTestKit::viewerId, 0)};
    for (int n = 0; n < spectators; ++n)
        users.append(RoomTestKit::seat(40000 + n, 0));
    addFrame(frames, message("READY", users));
}

} // namespace

Frames surrenderSeats(qsizetype bytes)
{
    Frames frames;
    seatTable(frames, 100);
    // One frame holds the whole list: 1 MiB names seat 1 524,288 times, with a comma after the
    // last as well.
    addFrame(frames, message("ALLTOUXIANG", repeated(QStringLiteral("1,"), bytes)));
    return frames;
}

Frames arrivals(qsizetype bytes)
{
    Frames frames;
    seatTable(frames, 0);
    // Ids count up from 50000, so no arrival repeats another. The table frame already counts
    // towards `bytes`.
    for (int n = 0; frames.jsonBytes < bytes; ++n)
        addFrame(frames, message("USERCOME", RoomTestKit::seat(50000 + n, 0)));
    return frames;
}

Frames arrivalsWithLargeField(qsizetype bytes)
{
    Frames frames;
    seatTable(frames, 0);
    // 8,000 characters of a nickname: 24 KB of JSON, a few hundred bytes on the wire.
    const QString nick = repeated(QStringLiteral("狼"), 8000);
    for (int n = 0; frames.jsonBytes < bytes; ++n) {
        QJsonObject user = RoomTestKit::seat(50000 + n, 0);
        // `insert` replaces any `User` value the seat already has. At 24,000 bytes per nickname, 1
        // MiB takes about 44 frames.
        user.insert("User", QJsonObject{{"NickName", nick}, {"Sex", true}});
        addFrame(frames, message("USERCOME", user));
    }
    return frames;
}

Frames giftResults(qsizetype bytes)
{
    Frames frames;
    // The first number cycles through -2, -1 and 0 while the second counts up: "-2|0", "-1|1",
    // "0|2", "-2|3".
    for (int n = 0; frames.jsonBytes < bytes; ++n)
        addFrame(frames, message("GIFTRESULT", QStringLiteral("%1|%2").arg(n % 3 - 2).arg(n)));
    return frames;
}

Frames dawnNotes(qsizetype bytes)
{
    const QJsonObject note{{"UserID", 0}, {"Message", QStringLiteral("3号玩家被毒害了！")}};
    // Measured on the compact form that `addFrame` writes, plus one byte for the comma between
    // notes.
    const qsizetype each = QJsonDocument(note).toJson(QJsonDocument::Compact).size() + 1;
    QJsonArray notes;
    for (qsizetype i = 0; i < bytes / each; ++i)
        notes.append(note);
    const QJsonArray users{RoomTestKit::seat(20001, 1), RoomTestKit::seat(RoomTestKit::viewerId, 0)};
    Frames frames;
    // Seats and notes travel in the same frame, so this input needs no table frame before it.
    addFrame(frames, message("ACTIONEND", QJsonObject{{"Moon", ""}, {"RoomUsers", users}, {"Notes", notes}}));
    return frames;
}

QByteArray commandBody(const QString& name, const AmfList& arguments)
{
    return RtmpServiceCall::body(RtmpServiceCall::Encoding::Amf3, name, arguments);
}

RtmpMessage commandMessage(const QByteArray& body)
{
    // The encoding has to match the one in `commandBody`, as the message is built around a body
    // already encoded.
    return RtmpServiceCall::message(RtmpServiceCall::Encoding::Amf3, body);
}

} // namespace HostileInputs
