/*
 * Runs the quick replies, auto-play and the vote against the host. Button handlers check the
 * viewer's seat and the game's state, then send a command; the dispatcher handlers apply what the
 * server reports. Auto-play is kept in several places, the viewer's record, the seat list, the
 * tile's icon and the two buttons, and a change has to reach them together. The game counts as
 * running while the room's step is above 0, which blocks the host vote and is required for
 * auto-play.
 */
#include "room/RoomTableControls.h"

#include <QJsonObject>
#include <QLabel>

#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "room/RoomChatHandlers.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatRefresh.h"
#include "room/roomphone.h"
#include "seats/RoomUser_ShuPing.h"

namespace {

bool gameRuns(const RoomState& s) { return s.RoomInfo && s.RoomInfo->Step() > 0; }

// The runtime's `value == true`: true itself, and numbers or texts that read as 1.
bool equalsTrue(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    // The number 1 counts as true while 2 does not, which makes this stricter than a plain test
    // for non-zero. Null, a missing value, arrays and objects end up false below.
    if (value.isDouble() || value.isString())
        return Loose::asNumber(value) == 1.0;
    return false;
}

} // namespace

RoomTableControls::RoomTableControls(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnYesNo"), [this](const QJsonValue& v) { OnYesNo(v); });
    d.setHandler(QStringLiteral("OnTuoGuan"), [this](const QJsonValue& v) { OnTuoGuan(v); });
    d.setHandler(QStringLiteral("OnOutMaster"), [this](const QJsonValue& v) { OnOutMaster(v); });
    d.setHandler(QStringLiteral("OnKickMaster"), [this](const QJsonValue& v) { OnKickMaster(v); });
    RoomOperations& ops = m_room.operations();
    ops.btnYes_clickHandler = [this] { btnYes_clickHandler(); };
    ops.btnNo_clickHandler = [this] { btnNo_clickHandler(); };
    ops.btnTuoGuan_clickHandler = [this] { btnTuoGuan_clickHandler(); };
    ops.btnOutMaster_clickHandler = [this] { btnOutMaster_clickHandler(); };
}

void RoomTableControls::btnYes_clickHandler() { quickReply(true); }
void RoomTableControls::btnNo_clickHandler() { quickReply(false); }

// Spectators and dead players are turned away silently, while the host's ban gets a message box.
// The reply is sent and also written locally, then the pressed button hides;
// RoomSpeechHandlers::OnFaYanBegin shows both buttons again at the next speaker.
void RoomTableControls::quickReply(bool yes)
{
    RoomState& s = m_room.state();
    const QJsonObject own = s.UserInfo.value_or(QJsonObject());
    const int seat = RoomState::position(own);
    if (seat <= 0 || !RoomState::alive(own))
        return;
    if (!s.YesNo) {
        m_room.prompts().alert(QStringLiteral("房主禁用了YES和NO功能"));
        return;
    }
    const QString word = yes ? QStringLiteral("YES") : QStringLiteral("NO");
    // Built before the counter moves: at index 10 the message is given 10, and setIndex(11) then
    // wraps to 0.
    const QJsonObject message{{QStringLiteral("command"), QStringLiteral("PUBLICMESSAGE")},
                              {QStringLiteral("data"), word},
                              {QStringLiteral("index"), s.index()}};
    // A quick reply uses up two counter values: one here, one in SendData.
    s.setIndex(s.index() + 1);
    m_room.SendData(message);
    // In a game the line names the seat in its colour; outside one it names the player. The
    // nickname is escaped because message lines carry markup.
    if (gameRuns(s)) {
        const QString said = QStringLiteral("[%1]号说:%2！").arg(seat).arg(word);
        m_room.AddMessage(QStringLiteral("<font color=\"") + RoomChatHandlers::GetUserColor(seat) + QStringLiteral("\">") +
                          said + QStringLiteral("</font>"));
    } else {
        const QString nick = GlobalObject::LoginUser()->NickName().toHtmlEscaped();
        m_room.AddMessage(nick + (yes ? QStringLiteral(":YES！") : QStringLiteral(":NO!")));
    }
    (yes ? m_room.controls().btnYes : m_room.controls().btnNo)->hide();
}

// Just the ban is announced; a value that allows the buttons is stored without a line.
void RoomTableControls::OnYesNo(const QJsonValue& data)
{
    RoomState& s = m_room.state();
    s.YesNo = Loose::asBool(data);
    if (!s.YesNo)
        m_room.AddMessage(QStringLiteral("房主禁用了YES和NO按钮"));
}

// The loop takes references, so the seat records are changed in place. Without a viewer's record
// neither place is touched.
void RoomTableControls::setOwnTuoGuan(bool on)
{
    RoomState& s = m_room.state();
    if (!s.UserInfo)
        return;
    s.UserInfo->insert(QStringLiteral("TuoGuan"), on);
    for (QJsonObject& record : s.roomusers) {
        if (RoomState::userId(record) == s.UserID)
            record.insert(QStringLiteral("TuoGuan"), on);
    }
}

// Switches auto-play on or off, depending on the flag in the viewer's record. The copy in own is
// taken before the change, so it still tells the old state.
void RoomTableControls::btnTuoGuan_clickHandler()
{
    RoomState& s = m_room.state();
    const QJsonObject own = s.UserInfo.value_or(QJsonObject());
    const int seat = RoomState::position(own);
    if (seat <= 0 || !gameRuns(s) || !equalsTrue(own.value(QStringLiteral("Alive"))))
        return;
    // The tile at this seat must show the viewer's own record; if the seat view and the state
    // disagree, nothing is switched or sent.
    RoomUser_ShuPing* tile = m_room.seats().GetPlayerChild(seat);
    if (!tile || !tile->userinfo() || RoomState::userId(*tile->userinfo()) != s.UserID)
        return;
    RoomControls& c = m_room.controls();
    if (equalsTrue(own.value(QStringLiteral("TuoGuan")))) {
        tile->imgTuoGuan->hide();
        setOwnTuoGuan(false);
        c.btnTuoGuan->show();
        c.btnXiaoTuo->hide();
        m_room.AddMessage(QStringLiteral("取消了系统托管！"));
        m_room.sendCommand(QStringLiteral("TUOGUAN"), false);
        return;
    }
    // The counter holds the starts already made, so 0 to 3 pass, which gives four starts, and 4 is
    // refused. Switching off costs nothing, and applyStart sets the counter back to 0 for a new
    // game.
    if (s.TuoGuanCiShu > 3) {
        m_room.prompts().alert(QStringLiteral("对不起，托管次数不能超过4次"));
        return;
    }
    setOwnTuoGuan(true);
    c.btnXiaoTuo->show();
    tile->imgTuoGuan->show();
    c.btnTuoGuan->hide();
    m_room.AddMessage(QStringLiteral("启动了系统托管！"));
    m_room.sendCommand(QStringLiteral("TUOGUAN"), true);
    ++s.TuoGuanCiShu;
    m_room.AddMessage(QStringLiteral("已托管[%1]次，最多可托管4次").arg(s.TuoGuanCiShu));
}

void RoomTableControls::OnTuoGuan(const QJsonValue& data)
{
    RoomState& s = m_room.state();
    const QJsonObject notice = data.toObject();
    const QJsonValue position = notice.value(QStringLiteral("Position"));
    const QJsonValue on = notice.value(QStringLiteral("TuoGuan"));
    // Keeps a notice without a position apart from one for a seat. The viewer's position is 0
    // without a seat, so a missing position must not reach the comparison below.
    const bool named = !position.isNull() && !position.isUndefined();
    const int seat = Loose::asInt(position);
    if (named && seat > 0) {
        if (RoomUser_ShuPing* tile = m_room.seats().GetPlayerChild(seat))
            tile->imgTuoGuan->setVisible(Loose::asBool(on));
        // The seat list keeps the state too, so that a redraw of the seats shows the same icon.
        for (QJsonObject& record : s.roomusers) {
            if (RoomState::position(record) == seat)
                record.insert(QStringLiteral("TuoGuan"), Loose::asBool(on));
        }
    }
    // A notice that switches auto-play off ends here, with the icon and the seat list updated; the
    // viewer's own buttons and flag are changed for a switch-on.
    if (!equalsTrue(on))
        return;
    if (named && Loose::asNumber(position) == s.ownPosition()) {
        RoomControls& c = m_room.controls();
        c.btnXiaoTuo->show();
        c.btnTuoGuan->hide();
        setOwnTuoGuan(true);
    }
}

// One message serves both refusals, no seat or a running game. A yes just sends the viewer's vote;
// the votes are not counted here.
void RoomTableControls::btnOutMaster_clickHandler()
{
    const RoomState& s = m_room.state();
    if (s.ownPosition() == 0 || gameRuns(s)) {
        m_room.prompts().alert(QStringLiteral("游戏已开始或您没有坐下，无法执行踢出房主操作"));
        return;
    }
    m_room.prompts().ask(QStringLiteral("如果坐下的超过半数的玩家都点击了此按钮，房主将被踢出房间，确定要踢出房主吗？"),
                         QStringLiteral("踢出房主"), [this](bool yes) {
                             if (yes)
                                 m_room.sendCommand(QStringLiteral("OUTMASTER"), m_room.state().UserID);
                         });
}

void RoomTableControls::OnOutMaster(const QJsonValue& data)
{
    m_room.AddMessage(QStringLiteral("[%1]号玩家执行了踢出房主操作，如果超过半数的玩家执行踢出房主操作，房主将被踢出房间！")
                          .arg(Loose::asInt(data)));
}

// The removed host gets a message box in addition to the line written for everyone.
void RoomTableControls::OnKickMaster(const QJsonValue&)
{
    const QJsonObject own = m_room.state().UserInfo.value_or(QJsonObject());
    if (Loose::asBool(own.value(QStringLiteral("IsMaster"))))
        m_room.prompts().alert(QStringLiteral("由于超过半数的玩家执行了踢出房主操作，您被踢出了房间！"));
    m_room.AddMessage(QStringLiteral("由于超过半数的玩家执行了踢出房主操作，房主被踢出了房间！"));
}
