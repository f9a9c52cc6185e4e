/*
 * Builds large test inputs for the channel connection, each as a pair: the chunked bytes to put on
 * the wire, and the same command bodies without their first byte, joined end to end. Messages come
 * either one per call, packed into aggregates, or as one long list. The requested size is measured
 * on the joined bodies or on an estimate of the list, not on the wire bytes, and the last item may
 * overshoot it.
 */
#include "ChannelInputs.h"

#include "HostileInputs.h"

#include <functional>

#include <QJsonObject>

#include "RtmpAggregate.h"
#include "channels/InvitationRoom.h"
#include "platform/Amf0Writer.h"
#include "platform/AmfValue.h"
#include "platform/RtmpChunkWriter.h"

namespace ChannelInputs {

namespace {

// The client takes no message over 1 MB: an aggregate stays a little under it.
constexpr qsizetype MaxAggregate = 1024 * 1024 - 64;

// Calls made by `next(n)` one after another, each its own message, until about `bytes`.
HostileInputs::Call calls(qsizetype bytes, const std::function<QByteArray(int n)>& next)
{
    HostileInputs::Call call;
    // One writer serves the whole run, so any chunk state it keeps carries over from message to
    // message.
    RtmpChunkWriter chunks;
    for (int n = 0; call.amf.size() < bytes; ++n) {
        const QByteArray body = next(n);
        call.wire += chunks.write(HostileInputs::commandMessage(body));
        // Every body must hold at least one byte, as sliced(1) needs it.
        call.amf += body.sliced(1);
    }
    return call;
}

// User names repeat after 1000 postings, while the text differs each time: n = 1234 gives user 234
// and text 1234.
QByteArray shortPosting(int n)
{
    return HostileInputs::commandBody(QStringLiteral("onposting"),
                       {AmfValue::object({{"user", AmfValue::string(QStringLiteral("路人%1").arg(n % 1000))},
                                          {"text", AmfValue::string(QStringLiteral("上车 %1").arg(n))},
                                          {"type", AmfValue::integer(1)}})});
}

} // namespace

HostileInputs::Call postingBurst(qsizetype bytes)
{
    return calls(bytes, shortPosting);
}

HostileInputs::Call postingAggregate(qsizetype bytes)
{
    HostileInputs::Call call;
    RtmpChunkWriter chunks;
    QByteArray aggregate;
    const auto flush = [&] {
        call.wire += chunks.write(RtmpAggregate::message(aggregate));
        aggregate.clear();
    };
    for (int n = 0; call.amf.size() < bytes; ++n) {
        const QByteArray body = shortPosting(n);
        // Flushing before the part is added keeps each aggregate within the limit; the part then
        // opens the next one.
        if (aggregate.size() + RtmpAggregate::partSize(body.size()) > MaxAggregate)
            flush();
        RtmpAggregate::appendPart(aggregate, RtmpMessage::CommandAmf3, body, quint32(n));
        call.amf += body.sliced(1);
    }
    // The loop leaves its last parts unsent, so they go out here.
    flush();
    return call;
}

HostileInputs::Call longPostings(qsizetype bytes)
{
    // Built once and shared by every posting; capturing it by reference works because calls()
    // finishes before this function returns.
    const AmfValue text = AmfValue::string(HostileInputs::text(QStringLiteral("words"), 4000).left(4000));
    return calls(bytes, [&text](int n) {
        return HostileInputs::commandBody(QStringLiteral("onposting"),
                           {AmfValue::object({{"user", AmfValue::string(QStringLiteral("路人%1").arg(n))},
                                              {"text", text},
                                              {"type", AmfValue::integer(1)}})});
    });
}

HostileInputs::Call fengListLines(qsizetype bytes)
{
    // An entry of some 150 bytes: a list of 1 MB keeps well within the reader's weight budget.
    std::vector<AmfValue> entries;
    // A running estimate that spares encoding the list at each step: entry 0 counts 16 + 96 + 8 =
    // 120.
    qsizetype size = 0;
    for (int n = 0; size < bytes; ++n) {
        const QString key = QStringLiteral("%1").arg(n, 96, 16, QLatin1Char('0'));
        // The low 24 bits of n fill the last three parts: n = 258 gives 0, 1 and 2.
        const QString ip = QStringLiteral("10.%1.%2.%3").arg(n >> 16 & 255).arg(n >> 8 & 255).arg(n & 255);
        entries.push_back(AmfValue::object({{"type", AmfValue::string(QString::number(n % 3))},
                                            {"userkey", AmfValue::string(key)},
                                            {"ip", AmfValue::string(ip)}}));
        size += 16 + key.size() + ip.size();
    }
    const QByteArray body = HostileInputs::commandBody(QStringLiteral("onFengList"), {AmfValue::array(entries)});
    RtmpChunkWriter chunks;
    return {chunks.write(HostileInputs::commandMessage(body)), body.sliced(1)};
}

// Every invitation carries the same room; only the player's name changes.
HostileInputs::Call invitations(qsizetype bytes)
{
    const AmfValue room = AmfValue::xml(InvitationRoom::write(
        QJsonObject{{"ID", 77}, {"RoomName", QStringLiteral("假房间")}, {"Password", QString()}}));
    return calls(bytes, [&room](int n) {
        return HostileInputs::commandBody(QStringLiteral("OnYaoQing"), {AmfValue::string(QStringLiteral("玩家%1").arg(n)), room});
    });
}

} // namespace ChannelInputs
