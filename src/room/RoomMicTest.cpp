/*
 * Runs a voice test at the table as an exchange with the server. BeginTestVideo checks the voice
 * link, switches the buttons and sends TESTVIDEO; the answer comes through the dispatcher as a
 * start, an end or an error. Start and end carry the tester's user id, and ownId decides whether
 * this client publishes its own sound or plays the tester's. m_endShownBeforeRequest carries the
 * end button's earlier state from the request to a possible refusal.
 */
#include "room/RoomMicTest.h"

#include <QJsonObject>

#include "platform/Loose.h"
#include "platform/NetConnection.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatRefresh.h"
#include "room/roomphone.h"
#include "seats/GameAudio.h"
#include "seats/RoomUser_ShuPing.h"

namespace {

QString nickName(const QJsonObject& record)
{
    // Players choose their names: shown as typed, never as markup.
    return Loose::asText(record.value(QStringLiteral("User")).toObject().value(QStringLiteral("NickName")))
        .toHtmlEscaped();
}

QString yellow(const QString& text)
{
    return QStringLiteral("<font color=\"#ffff00\">") + text + QStringLiteral("</font>");
}

} // namespace

RoomMicTest::RoomMicTest(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnTestVideo"), [this](const QJsonValue& v) { OnTestVideo(v); });
    d.setHandler(QStringLiteral("OnTestVideoEnd"), [this](const QJsonValue& v) { OnTestVideoEnd(v); });
    d.setHandler(QStringLiteral("OnTestVideoError"), [this](const QJsonValue& v) { OnTestVideoError(v); });
}

void RoomMicTest::BeginTestVideo()
{
    const RoomRecord* room = m_room.state().RoomInfo.get();
    if (!room || room->AudioType() != QLatin1String("1"))
        return;
    // Two separate conditions must hold: a status above 1 and a connection object that is really
    // connected. Each has its own message, and nothing is sent or switched if either fails.
    if (GameAudio::ConnectionStatus() <= 1) {
        m_room.prompts().alert(QStringLiteral("暂未连接到语音服务器，无法测试语音,请稍候再试"));
        return;
    }
    const NetConnection* link = GameAudio::Connection();
    if (!link || !link->connected()) {
        m_room.prompts().alert(QStringLiteral("暂未创建到语音服务器得连接或者连接中断，无法测试语音,请稍候再试"));
        return;
    }
    RoomControls& c = m_room.controls();
    // Must be read before the button is shown below, or it would always be true. isHidden tells
    // whether the button itself was hidden, even while a parent is not on screen.
    m_endShownBeforeRequest = !c.btnEndFayan->isHidden();
    c.btnTestVideo->hide();
    c.btnEndFayan->show();
    m_room.sendCommand(QStringLiteral("TESTVIDEO"), m_room.state().UserID);
    m_room.AddMessage(QStringLiteral("正在发送语音测试请求……"));
}

// The state's id goes through the same conversion as the ids in the messages, so both are compared
// as numbers.
bool RoomMicTest::ownId(int userId) const { return userId == Loose::asInt(m_room.state().UserID); }

// The result points into roomusers, so use it at once and do not keep it across a change of that
// list. It is null when nobody there has the id.
const QJsonObject* RoomMicTest::record(int userId) const
{
    for (const QJsonObject& user : m_room.state().roomusers) {
        if (Loose::asInt(user.value(QStringLiteral("UserID"))) == userId)
            return &user;
    }
    return nullptr;
}

void RoomMicTest::markSeat(const QJsonObject& record, bool speaking)
{
    const int position = RoomState::position(record);
    const QList<RoomUser_ShuPing*>& seats = m_room.seats().tiles();
    // Positions count from 1 and tiles from 0, so position 1 is tile 0. Zero and negative
    // positions have no tile and are skipped.
    if (position <= 0 || position > seats.size())
        return;
    if (speaking)
        seats.at(position - 1)->ShowFaYan();
    else
        seats.at(position - 1)->FaYanEnd();
}

void RoomMicTest::OnTestVideo(const QJsonValue& data)
{
    const int tester = Loose::asInt(data);
    RoomControls& c = m_room.controls();
    if (ownId(tester)) {
        c.btnEndFayan->show();
        m_room.AddMessage(yellow(QStringLiteral("语音测试启动成功了，请发言，建议不要长时间测试以免影响其他玩家！")));
        RoomOperations::call(m_room.operations().Publish, 1);
        return;
    }
    // While someone else tests, the button is hidden, so no second test can be requested from
    // here.
    c.btnTestVideo->hide();
    RoomOperations::call(m_room.operations().Play, 1, tester);
    // The sound is played even for a tester who is not in the list; only the line and the seat
    // mark need the record.
    if (const QJsonObject* user = record(tester)) {
        m_room.AddMessage(yellow(nickName(*user) + QStringLiteral(" 启动了语音测试！")));
        markSeat(*user, true);
    }
}

void RoomMicTest::OnTestVideoEnd(const QJsonValue& data)
{
    const int tester = Loose::asInt(data);
    RoomControls& c = m_room.controls();
    // Both buttons go back for every client, whoever was testing, before the two cases part.
    c.btnTestVideo->show();
    c.btnEndFayan->hide();
    if (ownId(tester)) {
        RoomOperations::call(m_room.operations().Publish, 0);
        m_room.AddMessage(QStringLiteral("您结束了语音测试！"));
        return;
    }
    // The counterpart of the Play call in OnTestVideo: 0 in place of 1, and no user id.
    RoomOperations::call(m_room.operations().Play, 0, 0);
    if (const QJsonObject* user = record(tester)) {
        m_room.AddMessage(yellow(nickName(*user) + QStringLiteral(" 结束了语音测试！")));
        markSeat(*user, false);
    }
}

void RoomMicTest::OnTestVideoError(const QJsonValue& data)
{
    RoomControls& c = m_room.controls();
    c.btnTestVideo->show();
    // The request showed "过麦"; a refused test leaves nothing to end, unless the button was there
    // before for the player's own speech.
    if (!m_endShownBeforeRequest)
        c.btnEndFayan->hide();
    // BEGIN is the only reason told apart; any other text is reported as another player's test.
    if (Loose::asText(data) == QLatin1String("BEGIN"))
        m_room.prompts().alert(QStringLiteral("游戏已经开始啦，不能测试语音！"));
    else
        m_room.prompts().alert(QStringLiteral("其他玩家正在测试语音，不能测试语音！"));
}
