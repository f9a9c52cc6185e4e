/*
 * Handles the server's special-role events: the constructor registers a handler under each event
 * name, and the dispatcher calls it with a loose JSON value. A handler reads a seat, user ID,
 * identity or table from that value, then updates the shared room state, writes log lines or calls
 * the room's operations. Players given by user ID are looked up among the seat records and named
 * in the log by seat number. Where the records change, the change comes before the refresh that
 * shows it.
 */
#include "room/RoomRoleEvents.h"

#include <QJsonArray>

#include "platform/Loose.h"
#include "room/RoomCodes.h"
#include "room/RoomLines.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatRefresh.h"
#include "room/RoomTurnHandlers.h"
#include "room/roomphone.h"
#include "seats/RoomUser_ShuPing.h"

using RoomLines::red;
using RoomLines::yellow;

RoomRoleEvents::RoomRoleEvents(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnZiBao"), [this](const QJsonValue& v) { OnZiBao(v); });
    d.setHandler(QStringLiteral("OnZiBaoBack"), [this](const QJsonValue& v) { OnZiBaoBack(v); });
    d.setHandler(QStringLiteral("OnPuRenJiCheng"), [this](const QJsonValue& v) { OnPuRenJiCheng(v); });
    d.setHandler(QStringLiteral("OnMengZhongRenSi"), [this](const QJsonValue& v) { OnMengZhongRenSi(v); });
    d.setHandler(QStringLiteral("OnQingChiSi"), [this](const QJsonValue& v) { OnQingChiSi(v); });
    d.setHandler(QStringLiteral("OnGaoSengSi"), [this](const QJsonValue& v) { OnGaoSengSi(v); });
    d.setHandler(QStringLiteral("OnYuRen"), [this](const QJsonValue& v) { OnYuRen(v); });
    d.setHandler(QStringLiteral("OnYouDaoZei"), [this](const QJsonValue& v) { OnYouDaoZei(v); });
    d.setHandler(QStringLiteral("OnDaoZeiShenFen"), [this](const QJsonValue& v) { OnDaoZeiShenFen(v); });
}

std::optional<QJsonObject> RoomRoleEvents::lastWithUserId(int userId) const
{
    // The loop runs to the end so that a later match replaces an earlier one. The result is a
    // copy: a change to it does not reach the room's own record.
    std::optional<QJsonObject> found;
    for (const QJsonObject& record : m_room.state().roomusers) {
        if (Loose::asInt(record.value(QStringLiteral("UserID"))) == userId)
            found = record;
    }
    return found;
}

void RoomRoleEvents::OnZiBao(const QJsonValue& data)
{
    RoomState& s = m_room.state();
    const int seat = Loose::asInt(data);
    const QString line = red(QString::number(seat) + QStringLiteral("号玩家是狼人，选择了自曝，将直接进入天黑！"));
    m_room.AddMessage(line);
    m_room.AddTeamMessage(line);
    // The death is noted in three places, because the viewer's own record, the tile and the seat
    // records are separate: updating one leaves the others showing the player alive.
    if (s.UserInfo && seat == s.ownPosition())
        s.UserInfo->insert(QStringLiteral("Alive"), false);
    // Fetching the tile runs a drawing that is still due, so that drawing cannot come after the
    // death mark. A seat number outside the table gives null and marks no tile.
    if (RoomUser_ShuPing* tile = m_room.seats().GetPlayerChild(seat))
        tile->ShowDead(true);
    for (QJsonObject& record : s.roomusers) {
        if (RoomState::position(record) == seat)
            record.insert(QStringLiteral("Alive"), false);
    }
    // Without a room, or before its first step, there is no speech to cut short. The check also
    // guards endSpeech, which uses RoomInfo without testing it.
    if (!s.RoomInfo || s.RoomInfo->Step() <= 0)
        return;
    // The status decides which field names the speaker: FaYanUser during a speech, YiYanUser
    // during either kind of last words. In any other status nothing is cut short.
    const int status = s.RoomInfo->Status();
    if (status == RoomCodes::STATE_FAYAN)
        endSpeech(s.RoomInfo->FaYanUser());
    else if (status == RoomCodes::STATE_ACTION_YIYAN || status == RoomCodes::STATE_VOTE_YIYAN)
        endSpeech(Loose::asInt(s.RoomInfo->value(QStringLiteral("YiYanUser"))));
}

void RoomRoleEvents::endSpeech(int speaker)
{
    const RoomState& s = m_room.state();
    m_room.controls().btnEndFayan->hide();
    m_room.turn().OnTimerStop();
    m_room.seats().endSpeeches();
    // Only a room whose AudioType is the text "1" has a voice stream to deal with; for the others
    // the work ends here.
    if (s.RoomInfo->AudioType() != QLatin1String("1"))
        return;
    // The speaker is a seat number, not a user ID, so it is compared with the viewer's own seat.
    if (speaker == s.ownPosition())
        RoomOperations::call(m_room.operations().Publish, 0);
    else
        RoomOperations::call(m_room.operations().Play, 0, 0);
}

void RoomRoleEvents::OnZiBaoBack(const QJsonValue& data)
{
    struct Refusal {
        int code;
        const char* text;
        bool buttonStays;
    };
    // Each refusal code has its text and says whether the reveal button stays. The first two
    // depend on the moment, so the player may try again later; being out of the game or not a
    // werewolf rules the reveal out. For example, -3 shows its text and keeps the button, while -1
    // shows its text and hides it. A code outside the table does nothing.
    static const Refusal refusals[] = {{-4, "第一天不可以自曝", true},
                                       {-3, "只有玩家发言或者遗言时才可以自曝", true},
                                       {-2, "出局玩家不能自曝", false},
                                       {-1, "不是狼人，无法完成自曝", false}};
    const int code = Loose::asInt(data);
    for (const Refusal& refusal : refusals) {
        if (refusal.code != code)
            continue;
        m_room.prompts().show(QString::fromUtf8(refusal.text));
        // This sets the button both ways: a refusal that lets it stay also brings it back if it
        // was hidden before.
        m_room.controls().btnZiBao->setVisible(refusal.buttonStays);
        return;
    }
}

void RoomRoleEvents::OnPuRenJiCheng(const QJsonValue& data)
{
    RoomState& s = m_room.state();
    const int identity = Loose::asInt(data);
    m_room.AddTeamMessage(yellow(QStringLiteral("由于你的主人死了，你继承了主人的身份：") + m_room.GetIdentity(identity)));
    // The event carries only the new identity, so the servant is the viewer himself, found by user
    // ID; the first match is changed and the search stops.
    for (QJsonObject& record : s.roomusers) {
        if (RoomState::userId(record) != s.UserID)
            continue;
        record.insert(QStringLiteral("Identity"), identity);
        // The inherited role is the server's word from now on, also for a new-moon card.
        record.remove(QStringLiteral("ServerIdentity"));
        break;
    }
    m_room.RefreshRoomUsers();
    RoomOperations::call(m_room.operations().UpdateRoomUserAction);
}

void RoomRoleEvents::OnMengZhongRenSi(const QJsonValue& data)
{
    const std::optional<QJsonObject> dreamer = lastWithUserId(Loose::asInt(data));
    if (!dreamer)
        return;
    // The mourners are the sex opposite to the dead player's: a true Sex gives a line about the
    // women, a false one a line about the men.
    const bool man = Loose::asBool(dreamer->value(QStringLiteral("User")).toObject().value(QStringLiteral("Sex")));
    const QString others = man ? QStringLiteral("女性") : QStringLiteral("男性");
    m_room.AddMessage(red(QStringLiteral("所有%1玩家心目中的梦中情人[%2]号玩家被冤枉惨死,%1玩家们悲痛欲绝，今晚丧失活动能力！")
                              .arg(others)
                              .arg(RoomState::position(*dreamer))));
}

void RoomRoleEvents::OnQingChiSi(const QJsonValue& data)
{
    const QString text = Loose::asText(data);
    // The value is two user IDs split by a bar, the lover first. With "12|7", user 12 at seat 3
    // and user 7 at seat 5, the line says that 5 was to go out but 3 dies for 5. The beloved
    // therefore fills %1, which stands in the text twice, and the lover fills %2. If either player
    // is not found, no line is written.
    const std::optional<QJsonObject> fool = lastWithUserId(Loose::asInt(text.section(QLatin1Char('|'), 0, 0)));
    const std::optional<QJsonObject> beloved = lastWithUserId(Loose::asInt(text.section(QLatin1Char('|'), 1, 1)));
    if (!fool || !beloved)
        return;
    m_room.AddMessage(red(QStringLiteral("[%1]号玩家本应出局，但[%2]号玩家深爱[%1]号玩家，决定牺牲自己，为所爱的人乞求一次重生的机会！")
                              .arg(RoomState::position(*beloved))
                              .arg(RoomState::position(*fool))));
}

void RoomRoleEvents::OnGaoSengSi(const QJsonValue& data)
{
    const std::optional<QJsonObject> monk = lastWithUserId(Loose::asInt(data));
    if (!monk)
        return;
    m_room.AddMessage(red(QStringLiteral("由于出现了平票，高僧[%1]号玩家决定牺牲自己，度化世人，舍身成佛！他将指定一名玩家作为警长，维持村庄秩序！")
                              .arg(RoomState::position(*monk))));
    // Everyone reads the announcement, but only the monk himself goes on to the prompt and the
    // buttons for naming the next sheriff.
    if (Loose::asInt(monk->value(QStringLiteral("UserID"))) != Loose::asInt(m_room.state().UserID))
        return;
    m_room.AddMessage(QStringLiteral("请在四十秒内点击“继承”按钮，选择警长继承人"));
    RoomOperations::call(m_room.operations().ShowAllCheng);
}

void RoomRoleEvents::OnYuRen(const QJsonValue&)
{
    // The event's value is not used: its arrival alone sets the flag in the shared room state.
    m_room.state().beiyu = true;
    const QString line = QStringLiteral("恭喜你，你被坑了，说话别人看不到，投票无效、操作无效！");
    m_room.AddMessage(line);
    m_room.AddTeamMessage(yellow(line));
}

void RoomRoleEvents::OnYouDaoZei(const QJsonValue& data)
{
    m_room.AddMessage(QStringLiteral("请等待盗贼选择身份！"));
    const QJsonObject thief = data.toObject();
    // All players are told to wait; only the thief gets the card choice, with the identity code in
    // SF as the offer.
    if (Loose::asInt(thief.value(QStringLiteral("UserID"))) != Loose::asInt(m_room.state().UserID))
        return;
    RoomOperations::call(m_room.operations().ShowSelectShenFen, Loose::asInt(thief.value(QStringLiteral("SF"))));
}

void RoomRoleEvents::OnDaoZeiShenFen(const QJsonValue& data)
{
    // Anything but a list would only empty the table.
    if (!data.isArray())
        return;
    RoomState& s = m_room.state();
    // The list is taken as the whole new table, with the viewer's user ID passed along, and must
    // be in place before the seats are refreshed from it.
    s.roomusers.assign(data.toArray(), s.UserID);
    m_room.RefreshRoomUsers();
}
