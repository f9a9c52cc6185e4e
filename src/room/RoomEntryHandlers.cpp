/*
 * Turns the server's reply to entering a room into either a message with a way out or a rebuilt
 * screen. InRoomBack splits on the JSON type: an object goes to snapshot, any other value is read
 * as a refusal word. snapshot first writes the server's fields into the shared RoomState and its
 * RoomRecord, then refreshes the users, and only then picks waitingRoom or runningGame by the
 * step, because both read what was just written. The class itself keeps nothing but the reference
 * to the room, so a later snapshot simply runs the same path again.
 */
#include "room/RoomEntryHandlers.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "room/RoomCodes.h"
#include "room/RoomLeaveHandlers.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"

namespace {

const QString heiMaiKing = QStringLiteral(
    "由于您的黑麦次数超过20次，并且黑麦率超过10%，被系统判定为黑麦王，在房间里无法享受VIP待遇！"
    "如果黑麦率超过20%将无法加入游戏！请到道具商城购买黑麦清除卡！");
const QString yanSiKing = QStringLiteral(
    "由于您的淹死次数超过10次，并且淹死率超过10%，被系统判定为淹死王，在房间里无法享受VIP待遇！"
    "如果淹死率超过20%将无法加入游戏！请到道具商城购买淹死清除卡！");

// The two "king" tests on the signed-in user: many silent (or drowned) games and a rate above
// a tenth of the games played. No games played makes the rate infinite.
bool silenceKing(const User& user)
{
    // The count may be exactly 20, but the rate must be above a tenth: 20 of 200 games gives 0.1
    // and does not qualify, 20 of 199 does.
    return user.HeiMai() >= 20 && user.HeiMai() / Loose::textToNumber(user.ZCS()) > 0.1;
}
bool drowningKing(const User& user)
{
    return user.YanSi() >= 10 && user.YanSi() / Loose::textToNumber(user.ZCS()) > 0.1;
}

} // namespace

RoomEntryHandlers::RoomEntryHandlers(roomphone& room)
    : m_room(room)
{
    // The lambda holds `this`, so this object must live as long as the dispatcher can deliver the
    // command.
    m_room.dispatcher().setHandler(QStringLiteral("InRoomBack"), [this](const QJsonValue& data) { InRoomBack(data); });
}

void RoomEntryHandlers::InRoomBack(const QJsonValue& data)
{
    if (data.isObject()) {
        snapshot(data.toObject());
        return;
    }
    // ERROR is an entry of refuse's own table, so the second call below always matches and an
    // unknown word still ends in a message and the hall.
    if (refuse(Loose::asText(data)))
        return;
    // Anything else is no snapshot the room can be built from: treat it as the failure word.
    refuse(QStringLiteral("ERROR"));
}

// Returns true when the word was recognised and fully dealt with, so the caller has nothing left
// to do. Words are compared exactly, case included.
bool RoomEntryHandlers::refuse(const QString& word)
{
    static const QList<std::pair<QString, QString>> toHall = {
        {QStringLiteral("HADIN"), QStringLiteral("系统检测到您的账号已经进入到此房间了，无法重复进入！")},
        {QStringLiteral("IP"), QStringLiteral("系统检测到有与您IP一样的玩家在此房间游戏，同一IP不能进入同一个房间游戏，请换房间游戏！")},
        {QStringLiteral("ERRORPWD"), QStringLiteral("房间密码错误，无法进入房间！")},
        {QStringLiteral("HMD"), QStringLiteral("对不起，你将此房间的房主拉入了黑名单，或被房主拉入了黑名单，无法进入此房间，请刷新房间列表后重试！")},
        {QStringLiteral("ERROR"), QStringLiteral("获取房间信息失败，请重试！")},
    };
    for (const auto& [refusal, text] : toHall) {
        if (word == refusal) {
            m_room.prompts().alert(text);
            m_room.ToHall();
            return true;
        }
    }
    // MAX is not in the table because its text depends on the user's level and record, which
    // fullRoom looks up.
    if (word == QLatin1String("MAX")) {
        fullRoom();
        m_room.ToHall();
        return true;
    }
    // The one refusal that does not lead to the hall: it closes the connection instead, if there
    // is a socket.
    if (word == QLatin1String("NOUSER")) {
        m_room.prompts().alert(QStringLiteral("会员不存在"));
        if (m_room.oSocket())
            m_room.oSocket()->close();
        return true;
    }
    return false;
}

void RoomEntryHandlers::fullRoom()
{
    // Needs a signed-in user, since the pointer is dereferenced directly.
    const User& user = *GlobalObject::LoginUser();
    if (Loose::asInt(user.UserLevel()) <= 0) {
        m_room.prompts().show(QStringLiteral("房间人数已满，您不是VIP会员，无法进入！"));
        return;
    }
    // The two tests are independent, so a user who meets both gets both texts, and one who meets
    // neither gets none; the caller goes to the hall either way.
    if (silenceKing(user))
        m_room.prompts().show(heiMaiKing);
    if (drowningKing(user))
        m_room.prompts().show(yanSiKing);
}

void RoomEntryHandlers::snapshot(const QJsonObject& data)
{
    RoomState& state = m_room.state();
    // Without a room record there is nothing to fill in, so the snapshot is dropped without a
    // message.
    if (!state.RoomInfo)
        return;
    RoomRecord& room = *state.RoomInfo;
    const User& user = *GlobalObject::LoginUser();
    if (silenceKing(user))
        m_room.AddTeamMessage(QStringLiteral("<font color=\"#ff0000\">") + heiMaiKing + QStringLiteral("</font>"));
    if (drowningKing(user))
        m_room.AddTeamMessage(QStringLiteral("<font color=\"ffff00\">") + yanSiKing + QStringLiteral("</font>"));
    m_room.AddMessage(QStringLiteral("<font color=\"ffff00\">成功进入到房间！</font>"));

    RoomControls& c = m_room.controls();
    // RoomMicTest::BeginTestVideo makes the same comparison with "1", so the test button is
    // offered just where a test can start.
    if (room.AudioType() == QLatin1String("1")) {
        RoomOperations::call(m_room.operations().StartConnect, room.FMSServer(), room.ID());
        c.btnTestVideo->show();
    } else {
        c.btnTestVideo->hide();
    }
    if (room.RoomVersion() == QLatin1String("30"))
        m_room.AddMessage(QStringLiteral("<font color=\"#ff0000\"><b>您当前进入的是精简模式房间，只能允许12个人游戏，13-18号座位处于关闭中，无法入座！</b></font>"));
    else if (room.RoomVersion() == QLatin1String("50"))
        m_room.AddMessage(QStringLiteral("<font color=\"#ff0000\"><b>您当前进入的是欢简版房间，只能允许12个人游戏，13-18号座位处于关闭中，无法入座！</b></font>"));

    // All fields down to the start time must be stored before RefreshRoomUsers and the choice of
    // screen below. A snapshot without a RoomUsers array assigns an empty list, as toArray gives
    // for any other value.
    state.roomusers.assign(data.value(QStringLiteral("RoomUsers")).toArray(), state.UserID);
    room.setLastMoon(Loose::asText(data.value(QStringLiteral("LastMoon"))));
    room.setStep(Loose::asInt(data.value(QStringLiteral("Step"))));
    room.setStatus(Loose::asInt(data.value(QStringLiteral("Status"))));
    room.setYesNo(Loose::asBool(data.value(QStringLiteral("YesNo"))));
    room.setCunZhangDead(Loose::asBool(data.value(QStringLiteral("CunZhangDead"))));
    room.setFaYanUser(Loose::asInt(data.value(QStringLiteral("CurrentFayan"))));
    state.starttime = Global::ParseDate(Loose::asText(data.value(QStringLiteral("StartTime"))));
    m_room.RefreshRoomUsers();

    // Only step 0 means waiting; any other value is shown as a game in progress.
    if (room.Step() == 0)
        waitingRoom();
    else
        runningGame();
}

void RoomEntryHandlers::waitingRoom()
{
    RoomState& state = m_room.state();
    RoomControls& c = m_room.controls();
    c.txtmessage->setEnabled(true);
    c.btnSend->setEnabled(true);
    c.btnTuoGuan->hide();
    // A position above 0 is a seat. The ready button and btnQiLi exclude each other: one is for
    // users without a seat, the other for those who have one.
    const bool seated = state.ownPosition() > 0;
    c.btnReady->setVisible(!seated);
    c.btnQiLi->setVisible(seated);
    // Protect is text, so it is lowered first and "True" counts as well as "true".
    c.btnOutMaster->setVisible(state.RoomInfo->Protect().toLower() == QLatin1String("true"));
    // Rooms whose RtID is "4" get no idle check; in the others each new waiting snapshot restarts
    // it.
    if (state.RoomInfo->RtID() != QLatin1String("4"))
        m_room.leaving().startAutoExit();
    // Acts as if the user had pressed the ready button. It comes last, when the buttons already
    // match the state, and makes no seat test of its own.
    if (state.RoomInfo->AutoJoin())
        m_room.btnReady_Click();
}

void RoomEntryHandlers::runningGame()
{
    RoomState& state = m_room.state();
    RoomRecord& room = *state.RoomInfo;
    RoomControls& c = m_room.controls();
    // Without a record of the user an empty object stands in, so the reads below need no test for
    // a missing one.
    const QJsonObject own = state.UserInfo.value_or(QJsonObject());
    const bool moonVersion = room.RoomVersion() == QLatin1String("5") || room.RoomVersion() == QLatin1String("8");
    const int position = RoomState::position(own);
    const bool living = RoomState::alive(own);
    const int identity = RoomState::identity(own);
    if (moonVersion)
        c.btnMoon->show();
    if (living && position > 0)
        c.btnTuoGuan->show();
    // Only the living get these buttons: identity 1 gets both, identity 10 just the first.
    if (living && identity == 1) {
        c.btnTouXiang->show();
        c.btnZiBao->show();
    } else if (living && identity == 10) {
        c.btnTouXiang->show();
    }
    // The flag is only ever raised here; a false or missing CH leaves it as it was.
    if (Loose::asBool(own.value(QStringLiteral("CH"))))
        state.chahua = true;
    // Coming back in the middle of one's own speech restores the speaking controls. The test for a
    // position above 0 keeps a user without a seat from matching a FaYanUser of 0.
    if (room.Status() == RoomCodes::STATE_FAYAN && position > 0 && room.FaYanUser() == position) {
        state.hadfayan = false;
        m_room.AddMessage(QStringLiteral("现在该你发言，请发言！"));
        c.btnEndFayan->show();
        c.btnSend->setEnabled(true);
        c.txtmessage->setEnabled(true);
    } else {
        c.btnEndFayan->hide();
        // The input is locked only while tab 0 is selected; on another tab it stays as it was.
        if (c.selectedTab() == 0) {
            c.txtmessage->setEnabled(false);
            c.btnSend->setEnabled(false);
        }
    }
    c.lbIdentity->setText(m_room.GetIdentity(identity));
    if (moonVersion && !room.LastMoon().isEmpty()) {
        RoomOperations::call(m_room.operations().ShowMoon);
        const bool male = Loose::asBool(own.value(QStringLiteral("User")).toObject().value(QStringLiteral("Sex")));
        // Each of these two cards uses up the action of one sex: with "paoliu" hadaction is set
        // when Sex is true, with "wuhui" when it is false. Any other pairing leaves the flag
        // alone.
        if ((room.LastMoon() == QLatin1String("paoliu") && male) || (room.LastMoon() == QLatin1String("wuhui") && !male))
            state.hadaction = true;
    }
}
