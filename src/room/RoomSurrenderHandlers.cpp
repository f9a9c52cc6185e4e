/*
 * Carries a surrender from the button to its result. A living player of identity 1 gets the
 * button; a click passes the time rules, asks, sends the proposal and starts a pause. Another
 * player's proposal arrives as a question whose yes is sent back, and the server's final report
 * marks the listed seats dead. The pause lives in cantouxiang and txtimer, which RoomStartHandlers
 * resets together when a game starts.
 */
#include "room/RoomSurrenderHandlers.h"

#include <QSet>
#include <QStringTokenizer>

#include "platform/Clock.h"
#include "platform/Loose.h"
#include "platform/Timer.h"
#include "room/RoomLines.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"

RoomSurrenderHandlers::RoomSurrenderHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomOperations& ops = m_room.operations();
    ops.ShowTouXiang = [this] { ShowTouXiang(); };
    ops.btnTouXiang_clickHandler = [this] { btnTouXiang_clickHandler(); };
    RoomDispatcher& dispatcher = m_room.dispatcher();
    dispatcher.setHandler(QStringLiteral("OnTouXiang"), [this](const QJsonValue& data) { OnTouXiang(data); });
    dispatcher.setHandler(QStringLiteral("OnAllTouXiang"), [this](const QJsonValue& data) { OnAllTouXiang(data); });
    dispatcher.setHandler(QStringLiteral("OnHHTouXiang"), [this](const QJsonValue& data) { OnHHTouXiang(data); });
}

// Sets the visibility both ways, so a repeated call also hides the buttons once the viewer is
// dead, has another role or has no record.
void RoomSurrenderHandlers::ShowTouXiang()
{
    const RoomState& state = m_room.state();
    const bool livingWolf =
        state.UserInfo && RoomState::identity(*state.UserInfo) == 1 && RoomState::alive(*state.UserInfo);
    m_room.controls().btnTouXiang->setVisible(livingWolf);
    m_room.controls().btnZiBao->setVisible(livingWolf);
}

void RoomSurrenderHandlers::btnTouXiang_clickHandler()
{
    RoomState& state = m_room.state();
    // A start time the snapshot did not carry counts no minutes, so it refuses nothing.
    const double minutes = static_cast<double>(state.starttime.msecsTo(Clock::now())) / 1000.0 / 60.0;
    // 150000 ms give 2.5 minutes and are refused; exactly 180000 ms give 3.0 and pass.
    if (state.starttime.isValid() && minutes < 3) {
        m_room.prompts().alert(QStringLiteral("游戏时间不足3分钟，无法投降！"));
        return;
    }
    // One message covers three cases: the pause still runs, there is no room record, or no game is
    // in progress.
    if (!state.cantouxiang || !state.RoomInfo || state.RoomInfo->Step() <= 0) {
        m_room.prompts().alert(QStringLiteral("请不要频繁投降，请稍候再试"));
        return;
    }
    // The answer may come after this method has returned, so the callback fetches the state again
    // through m_room and does not capture the local reference.
    m_room.prompts().ask(QStringLiteral("确定要投降吗？"), QStringLiteral("提示"), [this](bool yes) {
        if (!yes)
            return;
        m_room.sendCommand(QStringLiteral("TOUXIANG"), m_room.state().UserID);
        m_room.state().cantouxiang = false;
        // The former timer goes before the pointer is overwritten; otherwise it could still fire
        // and end the new pause too soon. The new one fires once, after 10000 ms.
        roomphone::dropTimer(m_room.txtimer);
        m_room.txtimer = new Timer(10000, 1, &m_room);
        connect(m_room.txtimer, &Timer::timer, this, &RoomSurrenderHandlers::OnTouXiangTimer);
        m_room.txtimer->start();
    });
}

void RoomSurrenderHandlers::OnTouXiangTimer()
{
    m_room.state().cantouxiang = true;
    roomphone::dropTimer(m_room.txtimer);
}

void RoomSurrenderHandlers::OnTouXiang(const QJsonValue& data)
{
    // The proposer's text is the server's; the box shows it as plain text.
    m_room.prompts().ask(Loose::asText(data) + QStringLiteral(" 建议大家投降，请问您是否同意投降？"),
                         QStringLiteral("申请投降"), [this](bool yes) { OnAlert(yes); });
}

// A refusal sends nothing to the server.
void RoomSurrenderHandlers::OnAlert(bool yes)
{
    if (yes)
        m_room.sendCommand(QStringLiteral("ACCEPTTOUXIANG"), m_room.state().UserID);
}

void RoomSurrenderHandlers::OnAllTouXiang(const QJsonValue& data)
{
    RoomState& state = m_room.state();
    m_room.AddMessage(RoomLines::red(QStringLiteral("狼人玩家集体投降了！")));
    // No more seats than there are: a longer list is read no further.
    QSet<int> seats;
    qsizetype read = 0;
    const QString list = Loose::asText(data);
    // Empty parts are skipped, so "3,,5" yields seats 3 and 5. The counter counts entries read and
    // not distinct seats, so a list of repeated numbers stops at the same limit.
    for (const QStringView seat : QStringTokenizer(list, u',', Qt::SkipEmptyParts)) {
        if (++read > RoomUsers::Seats)
            break;
        seats.insert(Loose::asInt(seat.toString()));
    }
    for (QJsonObject& record : state.roomusers) {
        if (seats.contains(RoomState::position(record)))
            record.insert(QStringLiteral("Alive"), false);
    }
    m_room.RefreshRoomUsers();
    if (!state.UserInfo || !RoomState::alive(*state.UserInfo))
        return;
    // Once the wolves have given up, living viewers with one of these identities get the surrender
    // button, which ShowTouXiang shows to identity 1 alone.
    const int identity = RoomState::identity(*state.UserInfo);
    if (identity == 10 || identity == 16 || identity == 35)
        m_room.controls().btnTouXiang->show();
}

void RoomSurrenderHandlers::OnHHTouXiang(const QJsonValue&) { m_room.AddMessage(QStringLiteral("混血玩家投降了！")); }
