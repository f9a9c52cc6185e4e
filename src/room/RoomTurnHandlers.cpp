/*
 * Drives the countdown shared by the table's turns and ends the viewer's own turn, by button, by
 * silence or when time runs out. Whose turn it is comes from the room record's status and speaker
 * fields, which are filled before the countdown starts. The ways of ending a turn early pass
 * through OnTimerStop before the command is sent, so the clock stops at once.
 */
#include "room/RoomTurnHandlers.h"

#include <QLineEdit>

#include "platform/Loose.h"
#include "platform/Timer.h"
#include "room/RoomCodes.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"
#include "seats/GameAudio.h"

RoomTurnHandlers::RoomTurnHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    connect(m_room.controls().btnEndFayan, &SkinButton::clicked, this, &RoomTurnHandlers::EndFaYan);
}

// The timer object is reused, so old connections are removed before new ones are made; otherwise
// each start would add another and a single tick would call OnTimer several times. The full number
// is written by hand because the first tick comes later.
void RoomTurnHandlers::StartTimer(int seconds)
{
    Timer* timer = m_room.actiontimer;
    timer->reset();
    timer->disconnect(this);
    timer->setRepeatCount(seconds);
    connect(timer, &Timer::timer, this, &RoomTurnHandlers::OnTimer);
    connect(timer, &Timer::timerComplete, this, &RoomTurnHandlers::OnTimerStop);
    m_room.controls().txtTimer->setText(QString::number(seconds));
    m_room.controls().txtTimer->show();
    timer->start();
    m_room.controls().userpanel->OnTimer(timer);
}

bool RoomTurnHandlers::voiceRoom() const
{
    const RoomRecord* room = m_room.state().RoomInfo.get();
    return room && room->AudioType() == QLatin1String("1");
}

void RoomTurnHandlers::OnTimer()
{
    const RoomState& state = m_room.state();
    const RoomRecord* room = state.RoomInfo.get();
    const Timer* timer = m_room.actiontimer;
    const int position = state.ownPosition();
    // Gives up the viewer's own speech at the 30th tick if nothing was said and the input field is
    // empty. In a 90-second turn the field shows 61 after tick 29, and the next tick ends the
    // turn. Voice rooms and the two versions named here are exempt, as is a viewer without a seat.
    if (room && timer->currentCount() > 29 && room->Status() == RoomCodes::STATE_FAYAN && position > 0 &&
        room->FaYanUser() == position && !state.hadfayan && room->RoomVersion() != QLatin1String("13") &&
        room->RoomVersion() != QLatin1String("4") && !voiceRoom() && m_room.controls().txtmessage->text().isEmpty()) {
        HeiMai();
        return;
    }
    m_room.controls().txtTimer->setText(QString::number(timer->repeatCount() - timer->currentCount()));
}

// Runs when time is up and is also called directly by HeiMai and EndFaYan. Disconnecting keeps a
// stopped countdown from reaching this object again until StartTimer reconnects it.
void RoomTurnHandlers::OnTimerStop()
{
    m_room.controls().txtTimer->hide();
    RoomOperations::call(m_room.operations().hidePlayerPanel);
    m_room.actiontimer->stop();
    m_room.actiontimer->disconnect(this);
}

void RoomTurnHandlers::HeiMai()
{
    m_room.controls().btnEndFayan->hide();
    OnTimerStop();
    m_room.sendCommand(QStringLiteral("HEIMAI"), m_room.state().UserID);
    if (voiceRoom())
        GameAudio::Publish(0);
}

// Tells whether the viewer is the current speaker, for a speech or for last words. Last words have
// two statuses, after the night and after the vote, but share one speaker field.
bool RoomTurnHandlers::ownTurn(bool lastWords) const
{
    const RoomState& state = m_room.state();
    const RoomRecord* room = state.RoomInfo.get();
    if (!room || room->Step() <= 0)
        return false;
    const int position = state.ownPosition();
    if (!lastWords)
        return room->Status() == RoomCodes::STATE_FAYAN && room->FaYanUser() == position;
    const int speaker = Loose::asInt(room->value(QStringLiteral("YiYanUser")));
    return (room->Status() == RoomCodes::STATE_ACTION_YIYAN || room->Status() == RoomCodes::STATE_VOTE_YIYAN) &&
           speaker == position;
}

// Tries the speech first, then last words, and returns after the first match, so one press sends
// one command. With a room at step 0 the same button ends a video test instead. During a game,
// outside the viewer's turn, the press has no effect.
void RoomTurnHandlers::EndFaYan()
{
    RoomState& state = m_room.state();
    const RoomRecord* room = state.RoomInfo.get();
    for (bool lastWords : {false, true}) {
        if (!ownTurn(lastWords))
            continue;
        m_room.controls().btnEndFayan->hide();
        OnTimerStop();
        m_room.sendCommand(lastWords ? QStringLiteral("YIYANEND") : QStringLiteral("FAYANEND"), state.UserID);
        if (voiceRoom())
            GameAudio::Publish(0);
        return;
    }
    if (room && room->Step() == 0) {
        const QString own = state.UserInfo ? RoomState::userId(*state.UserInfo) : QString();
        m_room.sendCommand(QStringLiteral("TESTVIDEOEND"), own);
        m_room.controls().btnEndFayan->hide();
    }
}
