/*
 * Opens a speaking turn or a last-words turn for the seat the server names. Both entry points turn
 * the data into a Turn, write the speaker into the room record, play the seat's number and restart
 * the shared countdown, then split into the viewer's own turn and somebody else's.
 * RoomTurnHandlers later compares that record with the viewer's seat to decide whether the viewer
 * may end the turn. StartYiYan does not set the room's status itself, so its caller must have done
 * so.
 */
#include "room/RoomSpeechHandlers.h"

#include <QJsonObject>
#include <QLineEdit>

#include "platform/Loose.h"
#include "room/RoomCodes.h"
#include "room/RoomPanelHandlers.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatRefresh.h"
#include "room/RoomTurnHandlers.h"
#include "room/roomphone.h"

namespace {
// Seconds for last words; StartTimer takes it as the number of ticks.
constexpr int TIME_YIYAN = 50;
} // namespace

RoomSpeechHandlers::RoomSpeechHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    m_room.operations().StartYiYan = [this](const QJsonValue& data) { StartYiYan(data); };
    m_room.dispatcher().setHandler(QStringLiteral("OnFaYanBegin"), [this](const QJsonValue& data) { OnFaYanBegin(data); });
}

bool RoomSpeechHandlers::voiceRoom() const
{
    const RoomRecord* room = m_room.state().RoomInfo.get();
    return room && room->AudioType() == QLatin1String("1");
}

void RoomSpeechHandlers::setInput(bool enabled)
{
    m_room.controls().txtmessage->setEnabled(enabled);
    m_room.controls().btnSend->setEnabled(enabled);
}

// Turn holds a reference into the record that RoomInfo owns, so use the result at once and do not
// keep it beyond the handler.
std::optional<RoomSpeechHandlers::Turn> RoomSpeechHandlers::turnOf(const QJsonValue& data) const
{
    RoomRecord* room = m_room.state().RoomInfo.get();
    if (!room || !data.isObject())
        return std::nullopt;
    const QJsonObject turn = data.toObject();
    return Turn{*room, Loose::asInt(turn.value(QStringLiteral("Position"))),
                Loose::asInt(turn.value(QStringLiteral("UserID")))};
}

void RoomSpeechHandlers::OnFaYanBegin(const QJsonValue& data)
{
    const std::optional<Turn> turn = turnOf(data);
    if (!turn)
        return;
    RoomState& state = m_room.state();
    RoomRecord* room = &turn->room;
    RoomControls& c = m_room.controls();
    RoomOperations& ops = m_room.operations();
    const int position = turn->position;
    // A voice room is first set back to zeros, whoever speaks next. The branches below then turn
    // on one direction: publishing for the speaker, playing for a listener.
    if (voiceRoom()) {
        RoomOperations::call(ops.Play, 0, 0);
        RoomOperations::call(ops.Publish, 0);
    }
    c.btnYes->show();
    c.btnNo->show();
    // Old speeches end before the new speaker's tile is marked; the other way round the fresh mark
    // could be taken away again.
    m_room.seats().endSpeeches();
    room->setStatus(RoomCodes::STATE_FAYAN);
    room->setFaYanUser(position);
    if (RoomUser_ShuPing* speaker = m_room.seats().GetPlayerChild(position))
        speaker->ShowFaYan();
    RoomOperations::call(ops.PlaySound, QStringLiteral("sounds/") + QString::number(position) + QStringLiteral(".mp3"));
    m_room.turn().StartTimer(room->RtID() == QLatin1String("1") ? 60 : 90);
    // While this is false, RoomTurnHandlers::OnTimer may end the viewer's own turn early for
    // silence.
    state.hadfayan = false;
    // A viewer without a seat has position 0, so without the second test a turn for position 0
    // would count as that viewer's own.
    if (position == state.ownPosition() && position > 0) {
        m_room.AddMessage(QStringLiteral("现在该您发言，请发言！"));
        if (voiceRoom() && !state.beiyu) {
            RoomOperations::call(ops.Play, 0, 0);
            RoomOperations::call(ops.Publish, 1);
        }
        c.btnEndFayan->show();
        setInput(true);
        return;
    }
    c.btnEndFayan->hide();
    // With chahua set, listeners may type during another's turn. Otherwise the field is locked and
    // emptied, but just while tab 0 is selected; on another tab it is left as it was.
    if (state.chahua) {
        setInput(true);
    } else if (c.selectedTab() == 0) {
        setInput(false);
        c.txtmessage->clear();
    }
    if (voiceRoom()) {
        RoomOperations::call(ops.Publish, 0);
        RoomOperations::call(ops.Play, 1, turn->userId);
    }
    m_room.AddMessage(QStringLiteral("现在轮到") + QString::number(position) + QStringLiteral("号玩家发言！"));
}

void RoomSpeechHandlers::StartYiYan(const QJsonValue& data)
{
    const std::optional<Turn> turn = turnOf(data);
    if (!turn)
        return;
    RoomState& state = m_room.state();
    RoomControls& c = m_room.controls();
    RoomOperations& ops = m_room.operations();
    const int position = turn->position;
    RoomOperations::call(ops.PlaySound, QStringLiteral("sounds/") + QString::number(position) + QStringLiteral(".mp3"));
    // RoomTurnHandlers::ownTurn reads this value to recognise the last-words speaker.
    turn->room.setValue(QStringLiteral("YiYanUser"), position);
    m_room.turn().StartTimer(TIME_YIYAN);
    if (position == state.ownPosition() && position > 0) {
        m_room.AddMessage(QStringLiteral("现在是您的遗言时间，请遗言！"));
        if (voiceRoom())
            RoomOperations::call(ops.Publish, 1);
        c.btnEndFayan->show();
        c.selectTab(0);
        m_room.panels().btngonggong_clickHandler();
        return;
    }
    c.btnEndFayan->hide();
    if (state.chahua)
        setInput(true);
    else if (c.selectedTab() == 0)
        setInput(false);
    if (voiceRoom())
        RoomOperations::call(ops.Play, 1, turn->userId);
    m_room.AddMessage(QStringLiteral("现在是[") + QString::number(position) + QStringLiteral("]号玩家的遗言时间！"));
}
