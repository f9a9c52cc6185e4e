/*
 * Stands between the signals of the seat tiles and the room's operations. The constructor wires
 * each tile once, and from then on a signal leads to a check of the tile's record, for some
 * actions to a question, and then to one operation with the player's user ID and seat. Operations
 * are looked up when they are called, so one assigned after the wiring still takes effect. Nothing
 * about a player is stored here.
 */
#include "room/SeatActionRules.h"

#include <QPointer>

#include "platform/Loose.h"
#include "room/roomphone.h"
#include "seats/RoomUser_ShuPing.h"

namespace {

// Both helpers read through userinfo(), which is null for an empty tile, so callers must check it
// first.
int userIdOf(const RoomUser_ShuPing* tile) { return Loose::asInt(tile->userinfo()->value(QStringLiteral("UserID"))); }
int seatOf(const RoomUser_ShuPing* tile) { return Loose::asInt(tile->userinfo()->value(QStringLiteral("Position"))); }

} // namespace

SeatActionRules::SeatActionRules(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    // The tiles must already exist when this object is built; one added later would not be wired.
    for (RoomUser_ShuPing* tile : m_room.controls().players)
        wire(tile);
}

void SeatActionRules::wire(RoomUser_ShuPing* tile)
{
    RoomOperations& ops = m_room.operations();
    // The number and the record that come with the signal are ignored; DoAction() reads the tile
    // itself.
    connect(tile, &RoomUser_ShuPing::actionRequested, this,
            [this, tile](int action, int, const QJsonObject&, const QString& lovers) { DoAction(tile, action, lovers); });
    connect(tile, &RoomUser_ShuPing::voteRequested, this, [this, tile] { DoVote(tile); });
    // This operation takes the seat first and the user ID second, while the next one takes them
    // the other way round. Both are plain integers, so the compiler would not notice a swap.
    connect(tile, &RoomUser_ShuPing::jingZhangRequested, this, [&ops, tile] {
        if (tile->userinfo())
            RoomOperations::call(ops.DoSelectJingZhang, seatOf(tile), userIdOf(tile));
    });
    connect(tile, &RoomUser_ShuPing::zhiChiRequested, this, [&ops, tile] {
        if (tile->userinfo())
            RoomOperations::call(ops.DoSelectZhiChi, userIdOf(tile), seatOf(tile));
    });
    // An empty seat has no record, so the seat number comes with the signal.
    connect(tile, &RoomUser_ShuPing::ZhanWei, this, [&ops](int seat) { RoomOperations::call(ops.ZhanWei, seat); });
    connect(tile, &RoomUser_ShuPing::daiZouRequested, this, [this, &ops, tile] {
        askThen(tile, QStringLiteral("确定要执行枪毙吗？"), QStringLiteral("枪毙"),
                [&ops](int userId, int) { RoomOperations::call(ops.DoSelectDaiZou, userId); });
    });
    connect(tile, &RoomUser_ShuPing::jiChengRequested, this, [this, &ops, tile] {
        askThen(tile, QStringLiteral("确定要选择继承人吗？"), QStringLiteral("继承人"),
                [&ops](int userId, int) { RoomOperations::call(ops.DoSelectJiCheng, userId); });
    });
}

bool SeatActionRules::refuseOut(const RoomUser_ShuPing* tile)
{
    // True means that the alert was shown and the caller must stop.
    if (Loose::asBool(tile->userinfo()->value(QStringLiteral("Alive"))))
        return false;
    m_room.prompts().alert(QStringLiteral("出局玩家不能成为操作对象"));
    return true;
}

void SeatActionRules::askThen(RoomUser_ShuPing* tile, const QString& question, const QString& title,
                              std::function<void(int userId, int seat)> go)
{
    if (!tile->userinfo())
        return;
    // The pointer turns null when the tile is destroyed, and `go` is copied into the answer, since
    // ask() may return before the answer comes.
    QPointer<RoomUser_ShuPing> asked(tile);
    m_room.prompts().ask(question, title, [asked, go](bool yes) {
        // The answer may come after the seat was emptied or the table torn down.
        if (!yes || !asked || !asked->userinfo())
            return;
        go(userIdOf(asked), seatOf(asked));
    });
}

void SeatActionRules::DoAction(RoomUser_ShuPing* tile, int action, const QString& lovers)
{
    // The order matters: refuseOut() reads the record, so the null check must come first. Whether
    // the player is still alive is not checked again when a question is answered.
    if (!tile->userinfo() || refuseOut(tile))
        return;
    RoomOperations& ops = m_room.operations();
    if (action == RoomUser_ShuPing::ACTION_DUREN || action == RoomUser_ShuPing::ACTION_JIUREN) {
        const bool poison = action == RoomUser_ShuPing::ACTION_DUREN;
        askThen(tile, poison ? QStringLiteral("确定要使用毒药吗？") : QStringLiteral("确定要使用救药吗？"),
                poison ? QStringLiteral("毒药") : QStringLiteral("救药"),
                [&ops, action](int userId, int seat) { RoomOperations::call(ops.DoAction, action, userId, seat, 0); });
        return;
    }
    if (action == RoomUser_ShuPing::ACTION_QINGLV) {
        QString text = lovers;
        // One blank is removed, so " 7" is read as seat 7 and a lone blank counts as empty.
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            text.remove(blank, 1);
        if (text.isEmpty()) {
            m_room.prompts().alert(QStringLiteral("请输入情侣对象座位号！"));
            return;
        }
        const int second = Loose::asInt(text);
        // A pair needs two different seats: 0, or 5 typed on the tile of seat 5, ends here without
        // a message.
        if (second == 0 || second == tile->Position())
            return;
        RoomOperations::call(ops.DoAction, action, userIdOf(tile), seatOf(tile), second);
        return;
    }
    // The last argument is the second lover's seat, so it is 0 for every other action.
    RoomOperations::call(ops.DoAction, action, userIdOf(tile), seatOf(tile), 0);
}

void SeatActionRules::DoVote(RoomUser_ShuPing* tile)
{
    if (!tile->userinfo() || refuseOut(tile))
        return;
    // That the viewer votes only once, and only during the vote, is checked by
    // RoomVoteHandlers::DoVote.
    RoomOperations::call(m_room.operations().DoVote, userIdOf(tile), seatOf(tile));
}
