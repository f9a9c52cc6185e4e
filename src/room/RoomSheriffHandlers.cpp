/*
 * Runs the sheriff's election, the handing on of the badge and the hunter's shot, as the server
 * announces them. The handlers are registered with the dispatcher in the constructor; buttons are
 * shown and hidden through RoomSelectionHandlers, which also sends the player's choice. A death is
 * written in up to three places, namely the room's records, the tile's own record and the viewer's
 * record, because later checks read them separately.
 */
#include "room/RoomSheriffHandlers.h"

#include <QJsonArray>
#include <QJsonObject>

#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "room/RoomLines.h"
#include "room/RoomLog.h"
#include "room/RoomNotes.h"
#include "room/RoomCodes.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatRefresh.h"
#include "room/RoomSelectionHandlers.h"
#include "room/RoomTurnHandlers.h"
#include "room/RoomVoteHandlers.h"
#include "room/roomphone.h"
#include "seats/RoomUser_ShuPing.h"

// The selection and vote handlers are held by reference and not owned, so both must outlive this
// object.
RoomSheriffHandlers::RoomSheriffHandlers(roomphone& room, RoomSelectionHandlers& selections, RoomVoteHandlers& votes)
    : QObject(&room)
    , m_room(room)
    , m_selections(selections)
    , m_votes(votes)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnJingZhangBegin"), [this](const QJsonValue&) { OnJingZhangBegin(); });
    d.setHandler(QStringLiteral("OnJingZhangEnd"), [this](const QJsonValue& v) { OnJingZhangEnd(v); });
    d.setHandler(QStringLiteral("OnJingZhang"), [this](const QJsonValue& v) { OnJingZhang(v); });
    d.setHandler(QStringLiteral("OnLieRen"), [this](const QJsonValue& v) { OnLieRen(v); });
}

void RoomSheriffHandlers::OnJingZhangBegin()
{
    RoomState& s = m_room.state();
    if (!s.RoomInfo)
        return;
    m_votes.quietTable(QStringLiteral("sounds/jingzhang.mp3"));
    // The status must be set before the buttons appear: DoSelectJingZhang refuses a vote in any
    // other state, and ShowAllJing may first run a pending seat decision that reads the room's
    // columns.
    s.RoomInfo->setStatus(RoomCodes::STATE_JINGZHANG);
    m_room.AddMessage(QStringLiteral("开始选警长啦"));
    m_room.turn().StartTimer(RoomCodes::TIME_JINGZHANG);
    const QJsonObject viewer = s.UserInfo.value_or(QJsonObject());
    // Dead players and onlookers still get the message and the countdown, but no buttons.
    if (!RoomState::alive(viewer) || RoomState::position(viewer) <= 0)
        return;
    const QString moon = s.RoomInfo->LastMoon();
    const bool male = GlobalObject::LoginUser()->Sex();
    // The mode tells the tiles who may be chosen. A woman under "paoliu" passes 1, a man under
    // "wuhui" passes 2, and the other sex returns without buttons; under another moon it stays 0.
    int mode = 0;
    if (moon == QLatin1String("paoliu")) {
        if (male)
            return;
        mode = 1;
    } else if (moon == QLatin1String("wuhui")) {
        if (!male)
            return;
        mode = 2;
    }
    m_selections.ShowAllJing(mode);
}

void RoomSheriffHandlers::OnJingZhangEnd(const QJsonValue& data)
{
    RoomState& s = m_room.state();
    // An empty payload means that nobody stood, so no badge moves and the buttons are simply taken
    // away.
    if (Loose::asText(data).isEmpty()) {
        m_room.AddMessage(QStringLiteral("警长选举结束啦，没有人参与选举警长"));
        m_selections.HideAllJing();
        return;
    }
    const QJsonObject result = data.toObject();
    const QJsonArray lines = result.value(QStringLiteral("VoteString")).toArray();
    // Starts at the index RoomLog gives, so when that is above 0 the earliest lines of the tally
    // are left out.
    for (qsizetype i = RoomLog::firstKept(lines.size()); i < lines.size(); ++i)
        m_room.AddMessage(Loose::asText(lines.at(i)));
    const QJsonObject out = result.value(QStringLiteral("OutUser")).toObject();
    // A result that names nobody leaves the badge where it was.
    if (!out.isEmpty()) {
        const int position = RoomState::position(out);
        m_room.AddMessage(QStringLiteral("[%1]号玩家被选举为警长！").arg(position));
        // Besides the tile, a seated viewer's own record is set to true or false, so a viewer who
        // held the badge before loses it when another wins.
        if (RoomUser_ShuPing* tile = m_room.seats().GetPlayerChild(position))
            tile->ShowJingZhang();
        // Someone watching from outside the seats (seat 0) never takes the badge.
        if (s.UserInfo && s.ownPosition() > 0)
            s.UserInfo->insert(QStringLiteral("JingZhang"),
                               Loose::asInt(result.value(QStringLiteral("Position"))) == s.ownPosition());
    }
    m_selections.HideAllJing();
}

void RoomSheriffHandlers::OnJingZhang(const QJsonValue& data)
{
    RoomState& s = m_room.state();
    s.roomusers.assign(data.toArray(), s.UserID);
    // Named from the records kept: a list of any length names no more heirs than there are seats.
    for (const QJsonObject& user : s.roomusers) {
        if (Loose::asBool(user.value(QStringLiteral("JingZhang"))))
            m_room.AddMessage(QStringLiteral("[%1] 号玩家被指定为警长继承人！").arg(RoomState::position(user)));
    }
    m_room.RefreshRoomUsers();
    m_room.controls().lbIdentity->setText(m_room.GetIdentity(RoomState::identity(s.UserInfo.value_or(QJsonObject()))));
}

void RoomSheriffHandlers::successorPrompt()
{
    m_room.AddMessage(QStringLiteral("请在四十秒内点击“继承”按钮，选择警长继承人"));
    // This starts the forty-second succession window; if it runs out, HideAllCheng makes the
    // choice of nobody.
    m_selections.ShowAllCheng();
}

void RoomSheriffHandlers::markDead(int position)
{
    // Fetching the tile carries out a drawing still due, so that drawing cannot come later and
    // undo the dead mark.
    if (RoomUser_ShuPing* tile = m_room.seats().GetPlayerChild(position)) {
        tile->ShowDead(true);
        // The record is a local copy, so the change reaches the tile only through setUserinfo.
        if (std::optional<QJsonObject> record = tile->userinfo()) {
            record->insert(QStringLiteral("Alive"), false);
            tile->setUserinfo(record);
        }
    }
    RoomState& s = m_room.state();
    // Callers pass positions above 0, so an onlooker at seat 0 never matches. DoSelectDaiZou reads
    // this Alive flag and refuses the shot while it is still true.
    if (position == s.ownPosition() && s.UserInfo)
        s.UserInfo->insert(QStringLiteral("Alive"), false);
}

void RoomSheriffHandlers::OnLieRen(const QJsonValue& data)
{
    RoomState& s = m_room.state();
    const QJsonObject shot = data.toObject();
    for (const RoomNotes::Note& note : RoomNotes::forViewer(m_room, shot.value(QStringLiteral("Notes")))) {
        // The viewer's own note also asks for an heir; notes for others are shown in red and open
        // nothing.
        if (note.mine) {
            m_room.AddMessage(note.message);
            successorPrompt();
        } else {
            m_room.AddMessage(RoomLines::red(note.message));
        }
    }
    const int position = Loose::asInt(shot.value(QStringLiteral("position")));
    if (position > 0) {
        // The room's records change before markDead fetches the tile, because that fetch may draw
        // the seats from them.
        for (QJsonObject& record : s.roomusers) {
            if (RoomState::position(record) == position)
                record.insert(QStringLiteral("Alive"), false);
        }
        markDead(position);
    }
    const int lover = Loose::asInt(shot.value(QStringLiteral("QLPosition")));
    if (lover > 0) {
        for (QJsonObject& record : s.roomusers) {
            if (RoomState::position(record) != lover)
                continue;
            record.insert(QStringLiteral("Alive"), false);
            // The lover who dies along may be the sheriff. If seat 7 is named here and its record
            // has the badge and the logged-in user's id, that player is asked for an heir; other
            // clients just mark the death.
            if (Loose::asBool(record.value(QStringLiteral("JingZhang"))) &&
                RoomState::userId(record) == QString::number(GlobalObject::LoginUser()->ID()))
                successorPrompt();
            break;
        }
        markDead(lover);
    }
    // The flag is only ever raised here; a notice without it leaves the earlier value standing.
    if (Loose::asBool(shot.value(QStringLiteral("CunZhangDead"))) && s.RoomInfo)
        s.RoomInfo->setCunZhangDead(true);
}
