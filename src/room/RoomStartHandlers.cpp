/*
 * Takes a game from the host's answer to a freshly reset table. The button handler just sends
 * `START`; the local table changes when the server's OnStart arrives. applyStart then works in a
 * fixed order: reset controls and state, load the seat list, redraw the seats, and last write what
 * depends on the players and the viewer's role. It also sets back state that the speech, surrender
 * and auto-play handlers share.
 */
#include "room/RoomStartHandlers.h"

#include <stdexcept>

#include <QJsonArray>
#include <QLineEdit>

#include "app/Alert.h"
#include "platform/Clock.h"
#include "platform/Loose.h"
#include "platform/Timer.h"
#include "room/RoomComposition.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatRefresh.h"
#include "room/roomphone.h"

RoomStartHandlers::RoomStartHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    m_room.operations().btnStart_clickHandler = [this] { btnStart_clickHandler(); };
    m_room.dispatcher().setHandler(QStringLiteral("OnStart"), [this](const QJsonValue& data) { OnStart(data); });
    m_room.dispatcher().setHandler(QStringLiteral("OnStartError"), [this](const QJsonValue&) { OnStartError(); });
}

// The flag sent is the reverse of the question: YES, disable the buttons, sends false, and NO
// sends true. Cancel matches neither branch, so no command goes out.
void RoomStartHandlers::btnStart_clickHandler()
{
    // Without an installed prompt the click does nothing, as the host's choice is part of the
    // command.
    const auto& ask = m_room.prompts().askYesNoCancel;
    if (!ask)
        return;
    ask(QStringLiteral("是否需要禁用“YES”和“NO”按钮？如果不想开始游戏，请点击取消按钮！"), QStringLiteral("提示"),
        [this](const QString& answer) {
            if (answer == Alert::YES)
                m_room.sendCommand(QStringLiteral("START"), false);
            else if (answer == Alert::NO)
                m_room.sendCommand(QStringLiteral("START"), true);
        });
}

void RoomStartHandlers::OnStartError()
{
    m_room.AddMessage(QStringLiteral("人数不足，无法开始游戏"));
    m_room.controls().btnStart->show();
}

void RoomStartHandlers::OnStart(const QJsonValue& data)
{
    // A failed application is written and tried once more with the same data; a second failure
    // is only written, so bad data can never keep the table busy.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each attempt runs applyStart from its top, so whatever stands before a throw must bear
        // repeating. With data that is not an array, the table is reset twice, and the start line
        // and the error line are both written twice.
        try {
            applyStart(data);
            return;
        } catch (const std::exception& error) {
            m_room.AddMessage(QString::fromUtf8(error.what()));
        }
    }
}

void RoomStartHandlers::applyStart(const QJsonValue& data)
{
    RoomState& state = m_room.state();
    RoomControls& c = m_room.controls();
    RoomOperations& ops = m_room.operations();
    c.txtmessage->clear();
    c.txtmessage->setEnabled(false);
    state.TuoGuanCiShu = 0;
    // This timer is the ten-second pause after a surrender proposal. It is dropped here and
    // cantouxiang set to true below, so a pause from the last game does not reach into the new
    // one.
    roomphone::dropTimer(m_room.txtimer);
    if (state.UserInfo)
        state.UserInfo->insert(QStringLiteral("TuoGuan"), false);
    c.btnTuoGuan->hide();
    c.btnXiaoTuo->hide();
    state.cantouxiang = true;
    RoomRecord* room = state.RoomInfo.get();
    if (room && room->AudioType() == QLatin1String("1")) {
        RoomOperations::call(ops.Play, 0, 0);
        RoomOperations::call(ops.Publish, 0);
    }
    // The casts give the braced list one element type; buttons of different classes would not
    // deduce to one.
    for (QWidget* button : {static_cast<QWidget*>(c.btnTestVideo), static_cast<QWidget*>(c.btnEndFayan),
                            static_cast<QWidget*>(c.btnStart), static_cast<QWidget*>(c.btnQiLi),
                            static_cast<QWidget*>(c.btnReady)})
        button->hide();
    state.lastshouhu = 0;
    state.chahua = false;
    if (state.UserInfo)
        state.UserInfo->insert(QStringLiteral("JingZhang"), false);
    state.hadvote = state.hadaction = state.hadjiuren = state.hadduren = false;
    if (room) {
        // Step 0 makes RoomTurnHandlers::ownTurn and gameRuns answer no until the step rises.
        // Clearing the speaker fields keeps last game's seats from being taken for a current
        // speaker.
        room->setStep(0);
        room->setStatus(0);
        room->setLastMoon(QString());
        room->setCunZhangDead(false);
        for (const char* key : {"ShouHuUser", "FaYanUser", "YiYanUser", "QLUser1", "QLUser2"})
            room->setValue(QString::fromLatin1(key), 0);
    }
    c.btnOutMaster->hide();
    m_room.AddMessage(QStringLiteral("游戏开始啦！"));

    // The check comes after the reset, so unreadable data leaves a cleared table that still holds
    // the former seat list.
    if (!data.isArray())
        throw std::runtime_error("开始游戏的数据无法读取");
    state.roomusers.assign(data.toArray(), state.UserID);
    if (room && (room->RoomVersion() == QLatin1String("5") || room->RoomVersion() == QLatin1String("8")))
        c.btnMoon->show();
    m_room.RefreshRoomUsers();
    m_room.seats().endSpeeches();
    int players = 0;
    // Records at position 0 are spectators and do not count: 12 seated players and 2 spectators
    // give the composition line for 12.
    for (const QJsonObject& record : state.roomusers) {
        if (RoomState::position(record) > 0)
            ++players;
    }
    const QJsonObject own = state.UserInfo.value_or(QJsonObject());
    c.lbIdentity->setText(m_room.GetIdentity(RoomState::identity(own)));
    // The seat refresh offers auto-play to any record not on it; a spectator has nothing to hand over.
    c.btnTuoGuan->setVisible(RoomState::position(own) > 0);
    const QString line = RoomComposition::line(room ? room->RoomVersion() : QString(), players);
    if (!line.isEmpty())
        m_room.AddMessage(line);
    // Runs after the seats are loaded, because the surrender buttons depend on the viewer's role
    // and on being alive.
    RoomOperations::call(ops.ShowTouXiang);
    announceSideParts();
    // The three-minute rule in RoomSurrenderHandlers counts from this moment.
    state.starttime = Clock::now();
    if (RoomState::identity(own) == 10)
        RoomOperations::call(ops.ShowAllHun);
}

// Writes a public line for each record marked TX or QA. The two tests are independent, so one
// player can be announced for both. The viewer, matched by user ID and not by seat, also gets a
// personal line, which goes to the team messages as well.
void RoomStartHandlers::announceSideParts()
{
    const RoomState& state = m_room.state();
    for (const QJsonObject& record : state.roomusers) {
        // A nickname is what a player typed: it is shown as text.
        const QString nick =
            Loose::asText(record.value(QStringLiteral("User")).toObject().value(QStringLiteral("NickName"))).toHtmlEscaped();
        const bool own = RoomState::userId(record) == state.UserID;
        if (Loose::asInt(record.value(QStringLiteral("TX"))) == 1) {
            m_room.AddMessage(QStringLiteral("[") + nick + QStringLiteral("]被系统随机分配为了流氓！大家小心被他（她）调戏！ "));
            if (own) {
                const QString line = QStringLiteral("您被系统随机分配为了[流氓]，您可以调戏别人拉！ ");
                m_room.AddMessage(line);
                m_room.AddTeamMessage(line);
            }
        }
        if (Loose::asInt(record.value(QStringLiteral("QA"))) == 1) {
            m_room.AddMessage(QStringLiteral("[") + nick + QStringLiteral("]被系统随机分配为了求爱者！ "));
            if (own) {
                const QString line = QStringLiteral("您被系统随机分配为了[求爱者]，您可以向别人求爱啦！ ");
                m_room.AddMessage(line);
                m_room.AddTeamMessage(line);
            }
        }
    }
}
