/*
 * Ends a game on the viewer's screen and marks players the server has put out. The end command
 * writes the results to the log and then runs Reset, which returns the shared room state, the
 * viewer's own record, the buttons and the timers to the waiting stage. Reset finishes by starting
 * the automatic exit for rooms that have one. The automatic-out command is independent of this and
 * changes a single seat during play.
 */
#include "room/RoomEndHandlers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

#include "platform/Loose.h"
#include "platform/Timer.h"
#include "room/RoomLeaveHandlers.h"
#include "room/RoomLines.h"
#include "room/RoomLog.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatRefresh.h"
#include "room/roomphone.h"

RoomEndHandlers::RoomEndHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomDispatcher& dispatcher = m_room.dispatcher();
    dispatcher.setHandler(QStringLiteral("OnGameEnd"), [this](const QJsonValue& data) { OnGameEnd(data); });
    dispatcher.setHandler(QStringLiteral("OnAutoOut"), [this](const QJsonValue& data) { OnAutoOut(data); });
}

void RoomEndHandlers::OnGameEnd(const QJsonValue& data)
{
    RoomOperations::call(m_room.operations().PlaySound, QStringLiteral("sounds/end.mp3"));
    const QJsonValue messages = data.toObject().value(QStringLiteral("Messages"));
    if (messages.isArray()) {
        const QJsonArray texts = messages.toArray();
        // Starts at the first text the log would keep, so a long result list does not add lines
        // that would be dropped again.
        for (qsizetype i = RoomLog::firstKept(texts.size()); i < texts.size(); ++i)
            m_room.AddMessage(RoomLines::withoutTags(Loose::asText(texts.at(i))));
    } else {
        // Results that cannot be read are said so; the table goes back to waiting all the same,
        // or it would stay in the middle of a game that is over.
        m_room.AddMessage(QStringLiteral("游戏结果无法读取"));
    }
    // Must come before Reset, which empties the seat list and clears the viewer's role and
    // position.
    RoomOperations::call(m_room.operations().UpdateRoomUserAction);
    Reset();
}

// The action timer must exist, but the centre timer may be null. Listeners are disconnected as
// well as the timer being reset, so callbacks of the finished game cannot fire when the timer is
// used again.
void RoomEndHandlers::resetTimers()
{
    Timer* action = m_room.actiontimer;
    if (action->running()) {
        action->reset();
        action->disconnect();
    }
    if (m_room.centtimer && m_room.centtimer->running())
        m_room.centtimer->stop();
    roomphone::dropTimer(m_room.centtimer);
    m_room.controls().groupTimer->hide();
}

// Works with or without room information and an own record: their fields are skipped when absent,
// while the controls and the remaining state are still reset.
void RoomEndHandlers::Reset()
{
    RoomState& state = m_room.state();
    RoomControls& c = m_room.controls();
    RoomRecord* room = state.RoomInfo.get();
    // Points into the optional itself, so it stays valid only while UserInfo keeps a value.
    // Nothing called during the reset may empty it.
    QJsonObject* own = state.UserInfo ? &*state.UserInfo : nullptr;
    state.BiaoZhuArray.clear();
    state.TuoGuanCiShu = 0;
    roomphone::dropTimer(m_room.txtimer);
    state.beiyu = false;
    if (own)
        own->insert(QStringLiteral("TuoGuan"), false);
    c.btnTuoGuan->hide();
    c.btnXiaoTuo->hide();
    state.cantouxiang = true;
    c.btnSend->setEnabled(true);
    c.btnEndFayan->hide();
    c.btnReady->show();
    for (QWidget* button : {static_cast<QWidget*>(c.btnYes), static_cast<QWidget*>(c.btnNo),
                            static_cast<QWidget*>(c.btnTouXiang), static_cast<QWidget*>(c.btnZiBao)})
        button->hide();
    state.lastshouhu = 0;
    if (room) {
        room->setStep(0);
        room->setStatus(0);
    }
    c.txtTimer->setText(QString());
    c.txtTimer->hide();
    c.txtmessage->setEnabled(true);
    if (room)
        room->setLastMoon(QString());
    RoomOperations::call(m_room.operations().ShowMoon);
    state.usermessages = QJsonArray();
    state.chahua = false;
    if (own)
        own->insert(QStringLiteral("JingZhang"), false);
    state.hadvote = state.hadaction = state.hadjiuren = state.hadduren = false;
    if (room) {
        room->setCunZhangDead(false);
        for (const char* key : {"FaYanUser", "YiYanUser", "QLUser1", "QLUser2"})
            room->setValue(QString::fromLatin1(key), 0);
    }
    state.actiontargetid = 0;
    resetTimers();
    // The list is emptied before the avatars are cleared, so the seats are cleared when no player
    // records remain.
    state.roomusers.clear();
    m_room.seats().ClearAvatar();
    c.btnReady->show();
    c.btnStart->hide();
    c.lbIdentity->setText(QStringLiteral("旁观者"));
    // Puts the viewer's own record in line with the spectator label above: no role, no seat, not
    // alive. "ServerIdentity" is removed rather than zeroed, so a later lookup finds no value at
    // all.
    if (own) {
        own->insert(QStringLiteral("IsMaster"), false);
        own->insert(QStringLiteral("Identity"), 0);
        own->insert(QStringLiteral("Position"), 0);
        own->insert(QStringLiteral("Alive"), false);
        own->insert(QStringLiteral("DiSanFang"), false);
        own->insert(QStringLiteral("TX"), 0);
        own->insert(QStringLiteral("QA"), 0);
        own->remove(QStringLiteral("ServerIdentity"));
    }
    // The setting is compared as text. Without room information the else branch applies and the
    // test button is hidden.
    if (room && room->AudioType() == QLatin1String("1")) {
        RoomOperations::call(m_room.operations().Play, 0, 0);
        RoomOperations::call(m_room.operations().Publish, 0);
        c.btnTestVideo->show();
    } else {
        c.btnTestVideo->hide();
    }
    state.YesNo = true;
    // Lowercasing lets "True" and "true" both show the button. It is hidden when there is no room.
    c.btnOutMaster->setVisible(room && room->Protect().toLower() == QLatin1String("true"));
    m_room.loversLog()->clear();
    RoomOperations::call(m_room.operations().hidePlayerPanel);
    c.txtTimer1->hide();
    if (m_room.CenterTextTimer->running()) {
        m_room.CenterTextTimer->reset();
        m_room.CenterTextTimer->disconnect();
    }
    state.hadfayan = false;
    // Room type "4" gets no automatic exit, and neither does a missing room. The start comes last,
    // so no step of the reset runs after it.
    if (!room || room->RtID() == QLatin1String("4"))
        return;
    m_room.leaving().startAutoExit();
}

void RoomEndHandlers::OnAutoOut(const QJsonValue& data)
{
    RoomState& state = m_room.state();
    const int n = Loose::asInt(data);
    // Iterates by reference so the change lands in the shared seat list, and stops at the first
    // record with that position.
    for (QJsonObject& record : state.roomusers) {
        if (RoomState::position(record) != n)
            continue;
        record.insert(QStringLiteral("Alive"), false);
        if (RoomUser_ShuPing* tile = m_room.seats().GetPlayerChild(n)) {
            // Redrawn from the record just changed, so the tile shows the player as out. Missing
            // viewer or room information is passed as an empty object.
            tile->Show(record, state.UserInfo.value_or(QJsonObject()),
                       state.RoomInfo ? state.RoomInfo->columns() : QJsonObject());
        }
        break;
    }
    // Written even when no seat matched: data of 7 reports player 7 whether or not the list holds
    // that seat.
    m_room.AddMessage(QStringLiteral("[") + QString::number(n) + QStringLiteral("]号玩家由于超过2天没有活动，被判自动出局!"));
}
