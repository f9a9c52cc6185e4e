/*
 * Carries the viewer's night action from the panels to the server and brings the answers back.
 * DoAction checks the action against the room state, writes a line to both logs, marks the action
 * as used and only then sends it, so the screen does not wait for a reply. OnActionBack later
 * receives the result code and takes back those marks that the code contradicts. OnAction reports
 * what another player chose, worded according to the viewer's own identity. The flags hadaction,
 * hadduren and hadjiuren in RoomState are the state these steps share.
 */
#include "room/RoomActionHandlers.h"

#include <QJsonDocument>

#include "platform/Clock.h"
#include "platform/Loose.h"
#include "room/RoomLines.h"
#include "room/RoomCodes.h"
#include "room/RoomRecord.h"
#include "room/RoomSelectionHandlers.h"
#include "room/roomphone.h"

using RoomLines::yellow;

namespace {

// One row of the answer table. The text is held as UTF-8 bytes and has to go through
// QString::fromUtf8 before it is shown.
struct Outcome {
    int code;
    const char* text;
};

// The server's answers to an action, -11 to 1.
const Outcome outcomes[] = {
    {-11, "村长被票死、毒死或猎人枪毙，无法操作！"},
    {-10, "您已经诅咒死人啦，不能再诅咒啦！"},
    {-9, "今晚您悲痛欲绝，无法活动！"},
    {-8, "此人已经被你施法了，不能施法！"},
    {-7, "你是情侣之一，是普通好人，不能施法！"},
    {-6, "今天已经施法2个人了"},
    {-5, "已经救过人了或失去了救人技能"},
    {-4, "已经毒过人了或失去了毒人技能"},
    {-3, "不能守护上次守护过的人"},
    {-2, "已经操作过了"},
    {-1, "操作对象不存在或者信息错误"},
    {0, "已经过了操作时间或者出现了错误"},
    {1, "操作成功"},
};

} // namespace

// The dispatcher and the DoAction operation keep lambdas that capture this, so the object has to
// live as long as they can be called; being a child of the room ties its lifetime to the room's.
RoomActionHandlers::RoomActionHandlers(roomphone& room, RoomSelectionHandlers& selections)
    : QObject(&room)
    , m_room(room)
    , m_selections(selections)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnActionBack"), [this](const QJsonValue& v) { OnActionBack(v); });
    d.setHandler(QStringLiteral("OnAction"), [this](const QJsonValue& v) { OnAction(v); });
    m_room.operations().DoAction = [this](int action, int targetId, int position, int position1) {
        DoAction(action, targetId, position, position1);
    };
}

// Gives the verb used in the log lines, for the viewer's own choice and for a teammate's alike. An
// action without a case gives an empty string, which leaves a gap in the sentence but stops
// nothing.
QString RoomActionHandlers::GetActionName(int action)
{
    switch (action) {
    case RoomCodes::ACTION_SHAREN: return QStringLiteral("杀");
    case RoomCodes::ACTION_YANREN: return QStringLiteral("验");
    case RoomCodes::ACTION_SHOUHU: return QStringLiteral("守");
    case RoomCodes::ACTION_JIUREN: return QStringLiteral("救");
    case RoomCodes::ACTION_DUREN: return QStringLiteral("毒");
    case RoomCodes::ACTION_QINGLV: return QStringLiteral("连");
    case RoomCodes::ACTION_CHUIMIAN: return QStringLiteral("施法");
    case RoomCodes::ACTION_AI: return QStringLiteral("爱慕");
    default: return QString();
    }
}

// RoomInfo is dereferenced unchecked, so the caller must have made sure it is set, as DoAction
// does. Both ends of a window are included: in step 1 with version "4", second 19 is refused, 20
// and 50 pass and 51 is refused. With another version step 1 allows up to 30, and any other step
// up to 20.
bool RoomActionHandlers::killAllowed(int seconds) const
{
    const RoomRecord& room = *m_room.state().RoomInfo;
    if (room.Step() != 1)
        return seconds <= 20;
    const QString version = room.RoomVersion();
    // These versions open the first night with the cupid's 20 seconds.
    if (version == QLatin1String("3") || version == QLatin1String("4") || version == QLatin1String("5"))
        return seconds >= 20 && seconds <= 50;
    return seconds <= 30;
}

// Runs the checks from the general to the particular, and each refusal returns before any flag is
// changed or anything is sent, so the player can try again. The two positions are seat numbers;
// position1 matters here only for the lovers' pair, though it is sent with every action.
void RoomActionHandlers::DoAction(int action, int targetId, int position, int position1)
{
    RoomState& s = m_room.state();
    if (!s.RoomInfo)
        return;
    const QString name = GetActionName(action);
    // This action leaves before the hadaction test and never sets that flag, so it can be chosen
    // more than once a night and is not held to the time windows below. The count is left to the
    // server, whose answer -6 says that two players were already chosen.
    if (action == RoomCodes::ACTION_CHUIMIAN) {
        const QString line = QStringLiteral("选择了 %1 [%2]号玩家！").arg(name).arg(position);
        m_room.AddMessage(line);
        m_room.AddTeamMessage(line);
        m_selections.UpdateRoomUserAction();
        s.actiontargetid = targetId;
        send(action, targetId, position, position1);
        return;
    }
    if (s.hadaction)
        return;
    // A dead chief blocks every action that gets this far except the kill.
    if (s.RoomInfo->CunZhangDead() && action != RoomCodes::ACTION_SHAREN) {
        m_room.prompts().alert(QStringLiteral("村长被票死或者毒死，无法执行操作"));
        return;
    }
    // The division drops the fraction: 20,999 ms counts as 20 seconds and still passes a limit of
    // 20, while 21,000 ms does not.
    const int seconds = static_cast<int>(s.actiontime.msecsTo(Clock::now()) / 1000);
    if (action == RoomCodes::ACTION_QINGLV && seconds > 20) {
        m_room.prompts().alert(QStringLiteral("爱神活动时间已过"));
        return;
    }
    if (action == RoomCodes::ACTION_SHAREN && !killAllowed(seconds)) {
        m_room.prompts().alert(QStringLiteral("现在不是狼人杀人时间"));
        return;
    }
    if (action == RoomCodes::ACTION_QINGLV) {
        if (position1 == position) {
            m_room.prompts().alert(QStringLiteral("请选择两位玩家成为情侣"));
            return;
        }
        // position1 must be the seat of someone now in the room; otherwise the pair is refused
        // here, with the night's action still unused.
        const bool seated = std::any_of(s.roomusers.cbegin(), s.roomusers.cend(),
                                        [position1](const QJsonObject& user) { return RoomState::position(user) == position1; });
        if (!seated) {
            m_room.prompts().alert(QStringLiteral("玩家位置错误，无法连接情侣！"));
            return;
        }
        const QString line = QStringLiteral("选择了连[%1]号和[%2]号玩家成为情侣！").arg(position).arg(position1);
        m_room.AddMessage(line);
        m_room.AddTeamMessage(yellow(line));
    } else {
        const QString line = QStringLiteral("选择了 %1 [%2]号玩家！").arg(name).arg(position);
        m_room.AddMessage(line);
        m_room.AddTeamMessage(yellow(line));
        // Marked as used before the server has agreed. OnActionBack clears the mark again on the
        // answers -1 and 0.
        if (action == RoomCodes::ACTION_DUREN)
            s.hadduren = true;
        else if (action == RoomCodes::ACTION_JIUREN)
            s.hadjiuren = true;
    }
    // The state is complete before UpdateRoomUserAction runs, so that the refresh sees the action
    // as spent. From here a second call stops at the hadaction test until OnActionBack reopens it.
    s.actiontargetid = targetId;
    s.hadaction = true;
    m_selections.UpdateRoomUserAction();
    send(action, targetId, position, position1);
}

// Packs the action as compact JSON and passes it as the text of one ACTION command. The viewer's
// seat is copied from the user record as it stands; without a record the value is undefined, and
// QJsonObject then leaves the Position key out.
void RoomActionHandlers::send(int action, int targetId, int position, int position1)
{
    const RoomState& s = m_room.state();
    const QJsonObject request{{QStringLiteral("UserID"), Loose::asInt(s.UserID)},
                              {QStringLiteral("Action"), action},
                              {QStringLiteral("TargetID"), targetId},
                              {QStringLiteral("Position"), s.UserInfo.value_or(QJsonObject()).value(QStringLiteral("Position"))},
                              {QStringLiteral("TargetPosition"), position},
                              {QStringLiteral("TargetPosition1"), position1}};
    m_room.sendCommand(QStringLiteral("ACTION"), QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
}

// Shared end of both kinds of gift: only the command word differs, and the gift panel is closed
// once the command has been handed over.
void RoomActionHandlers::sendGift(const QString& command, int targetUserId, const QJsonObject& gift)
{
    const QJsonObject request{{QStringLiteral("TargetUser"), targetUserId}, {QStringLiteral("Gift"), gift}};
    m_room.sendCommand(command, QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
    m_room.controls().groupmianban->hide();
}

void RoomActionHandlers::SendGift(int targetUserId, const QJsonObject& gift)
{
    sendGift(QStringLiteral("GIFT"), targetUserId, gift);
}

// Refused once the game is past step 0, with the panel left open. While no room record is held
// there is no step to test, and the gift is sent.
void RoomActionHandlers::SendSuperGift(int targetUserId, const QJsonObject& gift)
{
    const RoomState& s = m_room.state();
    if (s.RoomInfo && s.RoomInfo->Step() > 0) {
        m_room.prompts().alert(QStringLiteral("游戏已经开始了，无法赠送高级礼物"));
        return;
    }
    sendGift(QStringLiteral("SUPERGIFT"), targetUserId, gift);
}

// The answer has the form "action|code". The code picks the text and the correction, while the
// action is needed only to know which potion flag to undo. A code that is not in the table shows
// nothing and changes no flag, but the action display is still refreshed.
void RoomActionHandlers::OnActionBack(const QJsonValue& data)
{
    // Two fields are read; whatever follows them is never split.
    const QString fields = Loose::asText(data);
    const int action = Loose::asInt(fields.section(QLatin1Char('|'), 0, 0));
    const int code = Loose::asInt(fields.section(QLatin1Char('|'), 1, 1));
    RoomState& s = m_room.state();
    for (const Outcome& outcome : outcomes) {
        if (outcome.code != code)
            continue;
        const QString text = QString::fromUtf8(outcome.text);
        m_room.AddMessage(text);
        m_room.AddTeamMessage(code <= -10 ? text : yellow(text));
        // For -5 and -4 the skill itself is gone, so its flag is set whatever it was before, and
        // the night's action is given back for another choice. Answer -3 refuses only the target,
        // so it gives the action back and touches no skill.
        if (code == -5) {
            s.hadjiuren = true;
            s.hadaction = false;
        } else if (code == -4) {
            s.hadduren = true;
            s.hadaction = false;
        } else if (code == -3) {
            s.hadaction = false;
        } else if (code == -1 || code == 0) {
            // The action did not take effect, so the potion that DoAction marked as used becomes
            // available again. Only -1, a bad target, also reopens the action; after 0 hadaction
            // stays as it was.
            if (action == RoomCodes::ACTION_DUREN)
                s.hadduren = false;
            else if (action == RoomCodes::ACTION_JIUREN)
                s.hadjiuren = false;
            if (code == -1)
                s.hadaction = false;
        }
        break;
    }
    m_selections.UpdateRoomUserAction();
}

// A message without a GameAction object is dropped. The branches go from the lovers' pair, shown
// whatever the viewer's identity, to the kill notice and then the general line, and each of the
// first two returns so that one message is not reported twice.
void RoomActionHandlers::OnAction(const QJsonValue& data)
{
    const QJsonObject message = data.toObject();
    if (!message.value(QStringLiteral("GameAction")).isObject())
        return;
    const QJsonObject g = message.value(QStringLiteral("GameAction")).toObject();
    const int action = Loose::asInt(g.value(QStringLiteral("Action")));
    RoomState& s = m_room.state();
    const QString target = Loose::asText(g.value(QStringLiteral("TargetPosition")));
    if (action == RoomCodes::ACTION_QINGLV) {
        const QString second = Loose::asText(g.value(QStringLiteral("TargetPosition1")));
        // The raw JSON values are stored, not the texts made for the log line, so the record keeps
        // the type the server sent.
        if (s.RoomInfo) {
            s.RoomInfo->setValue(QStringLiteral("QLUser1"), g.value(QStringLiteral("TargetPosition")));
            s.RoomInfo->setValue(QStringLiteral("QLUser2"), g.value(QStringLiteral("TargetPosition1")));
        }
        const QString line = QStringLiteral("爱神选择了连 [%1]号玩家和[%2]号玩家成为情侣").arg(target, second);
        m_room.AddMessage(line + QStringLiteral("  "));
        m_room.AddTeamMessage(yellow(line) + QStringLiteral("  "));
        if (Loose::asBool(message.value(QStringLiteral("HunXueLian")))) {
            const QString team = QStringLiteral("爱神连了混血儿情侣，混血儿情侣和爱神将是一个团队！混血儿情侣需要让自己和爱神外的所有人出局方能胜利！混血儿已强制支持爱神！");
            m_room.AddMessage(team);
            m_room.AddTeamMessage(yellow(team) + QStringLiteral("  "));
        }
        return;
    }
    const int identity = RoomState::identity(s.UserInfo.value_or(QJsonObject()));
    const bool shenjing = s.RoomInfo && s.RoomInfo->LastMoon() == QLatin1String("shenjing");
    // These viewers learn which seat was marked for the kill but not who chose it: the line leaves
    // out the acting player's seat.
    if ((identity == 4 && action == RoomCodes::ACTION_SHAREN) || (identity == 1 && shenjing && action == RoomCodes::ACTION_SHAREN)) {
        const QString line = QStringLiteral("[%1]号玩家被指杀").arg(target);
        m_room.AddMessage(line);
        m_room.AddTeamMessage(line);
        return;
    }
    // Identity 11 is shown nothing past this point; the lovers' pair above still reaches it.
    if (identity == 11)
        return;
    if (!message.value(QStringLiteral("RoomUser")).isObject())
        return;
    // The three values are filled in by one arg call, so a percent sign inside one of them is not
    // taken for another placeholder.
    const QString line = QStringLiteral("%1 号玩家选择了 %2  [%3]号玩家")
                             .arg(Loose::asText(message.value(QStringLiteral("RoomUser")).toObject().value(QStringLiteral("Position"))),
                                  GetActionName(action), target);
    m_room.AddMessage(line);
    m_room.AddTeamMessage(yellow(line));
}
