/*
 * Runs the day vote between the server's messages and the viewer's tap. OnVoteBegin silences the
 * table and opens the vote, DoVote sends the viewer's choice, OnVote logs what others chose, and
 * OnVoteEnd takes in the result and the new records. The flag `hadvote` in the shared room state
 * is the gate: while it is true DoVote sends nothing. Where a method changes it,
 * UpdateRoomUserAction() follows, so that the seats are updated from the new value.
 */
#include "room/RoomVoteHandlers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "room/RoomCodes.h"
#include "room/RoomRecord.h"
#include "room/RoomLines.h"
#include "room/RoomLog.h"
#include "room/RoomNotes.h"
#include "room/RoomSeatRefresh.h"
#include "room/RoomSelectionHandlers.h"
#include "room/RoomTurnHandlers.h"
#include "room/roomphone.h"
#include "seats/RoomUser_ShuPing.h"

using RoomLines::red;

RoomVoteHandlers::RoomVoteHandlers(roomphone& room, RoomSelectionHandlers& selections)
    : QObject(&room)
    , m_room(room)
    , m_selections(selections)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnVoteBegin"), [this](const QJsonValue&) { OnVoteBegin(); });
    d.setHandler(QStringLiteral("OnVote"), [this](const QJsonValue& v) { OnVote(v); });
    d.setHandler(QStringLiteral("OnVoteEnd"), [this](const QJsonValue& v) { OnVoteEnd(v); });
    // A tap on a seat tile arrives here through SeatActionRules, which has already turned away
    // targets that are out.
    m_room.operations().DoVote = [this](int userId, int position) { DoVote(userId, position); };
}

void RoomVoteHandlers::quietTable(const QString& sound)
{
    RoomControls& c = m_room.controls();
    c.btnYes->hide();
    c.btnNo->hide();
    RoomOperations::call(m_room.operations().PlaySound, sound);
    c.btnEndFayan->hide();
    // On another tab the input and the text typed there are left as they are.
    if (c.selectedTab() == 0) {
        c.txtmessage->setEnabled(false);
        c.btnSend->setEnabled(false);
        c.txtmessage->clear();
    }
    // Only a voice room, whose audio type is "1", has something to stop; 0 ends both publishing
    // and playing.
    if (m_room.state().RoomInfo && m_room.state().RoomInfo->AudioType() == QLatin1String("1")) {
        RoomOperations::call(m_room.operations().Publish, 0);
        RoomOperations::call(m_room.operations().Play, 0, 0);
    }
}

void RoomVoteHandlers::OnVoteBegin()
{
    RoomState& s = m_room.state();
    if (!s.RoomInfo)
        return;
    m_room.seats().endSpeeches();
    // With speaker 0 a voice link that comes up during the vote starts neither speaking nor
    // listening.
    s.RoomInfo->setFaYanUser(0);
    quietTable(QStringLiteral("sounds/toupiao.mp3"));
    const bool male = GlobalObject::LoginUser()->Sex();
    const QString moon = s.RoomInfo->LastMoon();
    // A viewer barred by the moon card starts as if the vote were already cast. Under "paoliu"
    // that is a viewer whose Sex() is true, under "wuhui" one whose Sex() is false; under any
    // other card the flag starts false and everyone may vote.
    s.hadvote = moon == QLatin1String("paoliu") ? male : moon == QLatin1String("wuhui") ? !male : false;
    // DoVote() demands this status. It is set, like `hadvote`, before the seat actions are
    // updated.
    s.RoomInfo->setStatus(RoomCodes::STATE_VOTE);
    m_room.AddMessage(red(QStringLiteral("开始投票啦")));
    m_selections.UpdateRoomUserAction();
    m_room.turn().StartTimer(RoomCodes::TIME_VOTE);
}

void RoomVoteHandlers::DoVote(int targetUserId, int targetPosition)
{
    RoomState& s = m_room.state();
    if (s.hadvote || !s.RoomInfo || s.RoomInfo->Status() != RoomCodes::STATE_VOTE)
        return;
    const QJsonObject request{{QStringLiteral("UserID"), Loose::asInt(s.UserID)},
                              {QStringLiteral("TargetID"), targetUserId},
                              {QStringLiteral("Position"), s.UserInfo.value_or(QJsonObject()).value(QStringLiteral("Position"))},
                              {QStringLiteral("TargetPosition"), targetPosition}};
    // The request travels as compact JSON text inside `data`, not as a nested object.
    m_room.sendCommand(QStringLiteral("VOTE"), QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    m_room.AddMessage(QStringLiteral("投票给[%1]号玩家！").arg(targetPosition));
    // The flag is set on sending, without waiting for the server, so a second tap in between sends
    // no second vote.
    s.hadvote = true;
    m_selections.UpdateRoomUserAction();
}

void RoomVoteHandlers::OnVote(const QJsonValue& data)
{
    const QJsonObject vote = data.toObject();
    const QString line = QStringLiteral("[%1] 号玩家选择了[%2]号玩家")
                             .arg(Loose::asText(vote.value(QStringLiteral("RoomUser")).toObject().value(QStringLiteral("Position"))),
                                  Loose::asText(vote.value(QStringLiteral("Vote")).toObject().value(QStringLiteral("TargetPosition"))));
    m_room.AddMessage(line);
    m_room.AddTeamMessage(RoomLines::yellow(line) + QLatin1Char(' '));
}

void RoomVoteHandlers::OnVoteEnd(const QJsonValue& data)
{
    RoomState& s = m_room.state();
    if (!s.RoomInfo)
        return;
    // This must be read before the result is applied, because the lines below overwrite the
    // viewer's record. deathPrompts() compares the two states.
    const bool wasAlive = RoomState::alive(s.UserInfo.value_or(QJsonObject()));
    // An empty text in place of a result means that nobody voted. No record changes on this path,
    // so deathPrompts() finds nothing to ask.
    if (Loose::asText(data).isEmpty()) {
        m_room.AddMessage(red(QStringLiteral("投票结束，没有人参与投票")));
    } else {
        const QJsonObject result = data.toObject();
        const QJsonArray lines = result.value(QStringLiteral("VoteString")).toArray();
        for (qsizetype i = RoomLog::firstKept(lines.size()); i < lines.size(); ++i)
            m_room.AddMessage(Loose::asText(lines.at(i)));
        const QJsonObject out = result.value(QStringLiteral("OutUser")).toObject();
        // Without an OutUser the vote is a tie: nobody leaves, and the records and seats stay as
        // they are.
        if (out.isEmpty()) {
            m_room.AddMessage(red(QStringLiteral("此轮平票!")));
            return;
        }
        const int identity = RoomState::identity(out);
        if (RoomState::userId(out) == s.UserID && s.UserInfo) {
            // The viewer's own copy is marked at once. RefreshRoomUsers() replaces it only if the
            // new list holds the viewer, so a list without that record still leaves the viewer out
            // of the game.
            s.UserInfo->insert(QStringLiteral("Alive"), false);
            if (identity == 9)
                s.chahua = true;
        }
        if (identity == 6)
            s.RoomInfo->setCunZhangDead(true);
        // The new list must be in place before the refresh, which copies the viewer's record from
        // it, and before announce(), which marks a tile of the refreshed table.
        s.roomusers.assign(result.value(QStringLiteral("RoomUsers")).toArray(), s.UserID);
        m_room.RefreshRoomUsers();
        announce(out);
        for (const RoomNotes::Note& note : RoomNotes::forViewer(m_room, result.value(QStringLiteral("Notes"))))
            m_room.AddMessage(red(note.message));
    }
    deathPrompts(wasAlive);
    s.hadvote = true;
    m_selections.UpdateRoomUserAction();
}

void RoomVoteHandlers::announce(const QJsonObject& out)
{
    RoomState& s = m_room.state();
    const int position = RoomState::position(out);
    const QString version = s.RoomInfo->RoomVersion();
    static const QStringList hidden = {QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("13"), QStringLiteral("30")};
    // These room versions name only the seat. Returning here also skips the mark on the tile,
    // which would give the role away.
    if (hidden.contains(version)) {
        m_room.AddMessage(red(QStringLiteral("[%1]号玩家被投票出局!").arg(position)));
        return;
    }
    const int identity = RoomState::identity(out);
    m_room.AddMessage(red(QStringLiteral("[%1]号玩家被投票出局!(身份：%2)").arg(position).arg(m_room.GetIdentity(identity))));
    RoomUser_ShuPing* tile = m_room.seats().GetPlayerChild(position);
    // A mark is kept for a seat there is, one a seat: the server's positions fill no list.
    if (!tile)
        return;
    tile->BiaoZhuShenFen(identity);
    s.BiaoZhuArray.removeIf([position](const QJsonObject& mark) { return Loose::asInt(mark.value(QStringLiteral("pos"))) == position; });
    s.BiaoZhuArray.append(QJsonObject{{QStringLiteral("pos"), position}, {QStringLiteral("shenfen"), identity}});
}

void RoomVoteHandlers::deathPrompts(bool wasAlive)
{
    const RoomState& s = m_room.state();
    const QJsonObject viewer = s.UserInfo.value_or(QJsonObject());
    // Only the step from alive to out asks for anything; a viewer who was out before the vote gets
    // no prompt.
    if (!wasAlive || RoomState::alive(viewer))
        return;
    if (RoomState::identity(viewer) == 8 && !s.RoomInfo->CunZhangDead()) {
        m_room.AddMessage(QStringLiteral("请在四十秒内点击“枪毙”按钮，选择要带走的玩家"));
        m_selections.ShowAllBi();
    }
    // This is checked apart from the shot: a sheriff with identity 8 can get both prompts, one
    // after the other.
    if (Loose::asBool(viewer.value(QStringLiteral("JingZhang")))) {
        m_room.AddMessage(QStringLiteral("请在四十秒内点击“继承”按钮，选择警长继承人"));
        m_selections.ShowAllCheng();
    }
}
