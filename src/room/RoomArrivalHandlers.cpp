#include "room/RoomArrivalHandlers.h"

#include <QJsonObject>

#include "platform/Loose.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"

RoomArrivalHandlers::RoomArrivalHandlers(roomphone& room)
    : m_room(room)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnReadyBack"), [this](const QJsonValue& v) { OnReadyBack(v); });
    d.setHandler(QStringLiteral("OnQiLiBack"), [this](const QJsonValue& v) { OnQiLiBack(v); });
    d.setHandler(QStringLiteral("OnReadyError"), [this](const QJsonValue& v) { OnReadyError(v); });
    d.setHandler(QStringLiteral("OnUserCome"), [this](const QJsonValue& v) { OnUserCome(v); });
    d.setHandler(QStringLiteral("OnUserLeft"), [this](const QJsonValue& v) { OnUserLeft(v); });
}

void RoomArrivalHandlers::btnQiLi_Click()
{
    m_room.controls().btnQiLi->hide();
    m_room.sendCommand(QStringLiteral("QILI"), m_room.state().UserID);
}

void RoomArrivalHandlers::rebuild(const QJsonArray& users)
{
    RoomState& state = m_room.state();
    state.roomusers.assign(users, state.UserID);
    m_room.RefreshRoomUsers();
    RoomOperations::call(m_room.operations().hidePlayerPanel);
}

void RoomArrivalHandlers::seatButtons()
{
    const bool seated = m_room.state().ownPosition() > 0;
    m_room.controls().btnReady->setVisible(!seated);
    m_room.controls().btnQiLi->setVisible(seated);
    startButton(false);
}

void RoomArrivalHandlers::startButton(bool onlyBetweenGames)
{
    const RoomState& state = m_room.state();
    bool master = state.UserInfo && Loose::asBool(state.UserInfo->value(QStringLiteral("IsMaster")));
    if (onlyBetweenGames && state.RoomInfo && state.RoomInfo->Step() != 0)
        master = false;
    m_room.controls().btnStart->setVisible(master);
}

void RoomArrivalHandlers::OnReadyBack(const QJsonValue& data)
{
    const QString word = data.isString() ? data.toString() : QString();
    if (word == QLatin1String("NOPOS")) {
        m_room.AddMessage(QStringLiteral("没有座位了"));
        m_room.controls().btnReady->show();
        return;
    }
    if (word == QLatin1String("HADBEGIN")) {
        m_room.AddMessage(QStringLiteral("游戏已经开始啦"));
        return;
    }
    OnQiLiBack(data);
}

void RoomArrivalHandlers::OnQiLiBack(const QJsonValue& data)
{
    // A reply that is no list keeps the seats as they are and offers the buttons again, so the
    // player is neither shown an empty table nor left without a way to sit down or stand up.
    if (data.isArray())
        rebuild(data.toArray());
    seatButtons();
}

void RoomArrivalHandlers::OnReadyError(const QJsonValue& data)
{
    const QString code = Loose::asText(data);
    const auto red = [](const QString& text) { return QStringLiteral("<font color=\"#ff0000\">") + text + QStringLiteral("</font>"); };
    QString line;
    bool ready = true;
    if (code == QLatin1String("NOPOS")) {
        line = red(QStringLiteral("没有座位了"));
    } else if (code == QLatin1String("HADBEGIN")) {
        line = red(QStringLiteral("游戏已经开始啦"));
        ready = false;
    } else if (code == QLatin1String("HADZHANWEI")) {
        line = red(QStringLiteral("此位置已经被别人提前抢占了，请在其他位置坐下"));
    } else if (code == QLatin1String("ERROR")) {
        line = red(QStringLiteral("用户信息出错，请重试进入房间！"));
    } else if (code == QLatin1String("HMD")) {
        line = QStringLiteral("你被当前房主拉入了黑名单或者将对方拉入了黑名单，无法入座！");
    } else {
        ready = false;
    }
    if (!line.isEmpty())
        m_room.AddMessage(line);
    m_room.controls().btnReady->setVisible(ready);
    m_room.controls().btnQiLi->hide();
    startButton(false);
    if (code == QLatin1String("ERROR"))
        m_room.ToHall();
}

void RoomArrivalHandlers::OnUserCome(const QJsonValue& user)
{
    if (!user.isObject())
        return;
    const QJsonObject arriving = user.toObject();
    RoomState& state = m_room.state();
    const QString id = RoomState::userId(arriving);
    if (QJsonObject* record = state.roomusers.find(id)) {
        // A player back in a running game takes the seat back from the autopilot.
        if (RoomState::identity(*record) > 0 && RoomState::alive(*record))
            record->insert(QStringLiteral("TuoGuan"), false);
        m_room.RefreshRoomUsers();
        return;
    }
    // A full room turns the newcomer away; nothing on the screen changed then.
    if (!state.roomusers.add(arriving, state.UserID))
        return;
    // Someone who came to watch changes no seat: the seats are drawn again only for a player
    // who sat down, or for the viewer.
    const int seat = RoomState::position(arriving);
    if ((seat >= 1 && seat <= RoomUsers::Seats) || id == state.UserID)
        m_room.RefreshRoomUsers();
}

void RoomArrivalHandlers::OnUserLeft(const QJsonValue& data)
{
    rebuild(data.toObject().value(QStringLiteral("RoomUsers")).toArray());
    startButton(true);
}
