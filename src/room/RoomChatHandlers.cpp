/*
 * Moves chat between the input box, the server and the three logs: public, team and lovers.
 * Sending starts in SendTeamMessage, which picks the channel by the selected tab, sends the raw
 * text and adds the viewer's own line at once. Incoming messages are stripped of tags, escaped and
 * added to the log of their channel. Public messages during a game are also kept in usermessages,
 * together with the speaker whose turn it was. A line added to a log whose tab is not selected
 * raises a hint.
 */
#include "room/RoomChatHandlers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "platform/ShownText.h"
#include "room/RoomCodes.h"
#include "room/RoomLog.h"
#include "room/RoomRecord.h"
#include "room/RoomTurnHandlers.h"
#include "room/roomphone.h"

namespace {

// Text that came from a player, safe inside a rich line: tags stripped first where the table
// asks for it, then whatever is left shown literally.
QString typed(const QString& text) { return ShownText::taken(text).toHtmlEscaped(); }

// Stripped and cut in one: what is cut never reaches the screen, whichever path the line takes.
QString stripped(const QJsonValue& message) { return Global::TakenWithoutTags(Loose::asText(message)); }

} // namespace

// The hints hang on the logs' lineAdded signal and not on the message handlers, so a line from any
// source, such as a game notice, raises them too. The numbers 0, 1 and 2 are the tab indexes that
// selectedTab returns. The button and the Enter key share one slot, so both pass the same checks.
RoomChatHandlers::RoomChatHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomDispatcher& d = m_room.dispatcher();
    d.setHandler(QStringLiteral("OnPublicMessage"), [this](const QJsonValue& v) { OnPublicMessage(v); });
    d.setHandler(QStringLiteral("OnTeamMessage"), [this](const QJsonValue& v) { OnTeamMessage(v); });
    d.setHandler(QStringLiteral("OnQingLvMessage"), [this](const QJsonValue& v) { OnQingLvMessage(v); });
    connect(m_room.publicLog(), &RoomLog::lineAdded, this,
            [this] { hintFor(0, QStringLiteral("公共频道有新的消息")); });
    connect(m_room.teamLog(), &RoomLog::lineAdded, this, [this] { hintFor(1, QStringLiteral("团队频道有新的消息")); });
    connect(m_room.loversLog(), &RoomLog::lineAdded, this,
            [this] { hintFor(2, QStringLiteral("情侣频道有新的消息")); });
    RoomControls& c = m_room.controls();
    connect(c.btnSend, &SmallButton::clicked, this, &RoomChatHandlers::SendTeamMessage);
    connect(c.txtmessage, &QLineEdit::returnPressed, this, &RoomChatHandlers::SendTeamMessage);
    connect(c._roomphone_SmallButton1, &SmallButton::clicked, this, [this] { btnClear_clickHandler(1); });
}

// The argument is not used; the log to clear is chosen when the answer comes. Any tab other than 0
// and 1 counts as the lovers' one, as it does not when sending, where tab 2 is named and the rest
// is public.
void RoomChatHandlers::btnClear_clickHandler(int)
{
    m_room.prompts().ask(QStringLiteral("确定要清空所在频道信息吗？"), QStringLiteral("提示"), [this](bool yes) {
        if (!yes)
            return;
        // The tab on show when the player answers, which may differ from the one when asked.
        switch (m_room.controls().selectedTab()) {
        case 0:
            m_room.publicLog()->clear();
            break;
        case 1:
            m_room.teamLog()->clear();
            break;
        default:
            m_room.loversLog()->clear();
        }
    });
}

// The table has 19 entries, for positions 0 to 18, and the bounds test must change along with it.
// Position 18 gives "#cccc00"; 19 or -1 falls outside and gives "#dddddd" instead of reading past
// the array.
QString RoomChatHandlers::GetUserColor(int position)
{
    static const char* const colours[] = {"#eeeeee", "#ff9999", "#ffcc66", "#ccff99", "#ffffcc", "#cccc66", "#ffccff",
                                          "#3399ff", "#ccffff", "#99ff99", "#ff6666", "#ffff99", "#ccff33", "#66ccff",
                                          "#ff33ff", "#00ffcc", "#cc00ff", "#99ff66", "#cccc00"};
    if (position < 0 || position > 18)
        return QStringLiteral("#dddddd");
    return QLatin1String(colours[position]);
}

// Stays quiet when the new line lands in the log the player is already looking at.
void RoomChatHandlers::hintFor(int tab, const QString& hint)
{
    if (m_room.controls().selectedTab() != tab)
        m_room.ShowTiShi(hint);
}

// The text goes to the log as it is given, so callers pass each player-written part through
// typed() first.
void RoomChatHandlers::AddQLMessage(const QString& text) { m_room.loversLog()->add(text); }

// Despite its name this is the entry point for all three channels. Blank input is ignored here and
// stays in the box; otherwise the text is sent with its outer spaces, since only the test trims
// it.
void RoomChatHandlers::SendTeamMessage()
{
    RoomControls& c = m_room.controls();
    if (c.txtmessage->text().trimmed().isEmpty())
        return;
    switch (c.selectedTab()) {
    case 1: {
        const QString text = c.txtmessage->text();
        // The whole envelope is built here, and it reads the index before the counter is raised:
        // at 7 this message carries 7 and the counter moves on to 8. Swapping the two steps would
        // send 8.
        QJsonObject message{{QStringLiteral("command"), QStringLiteral("TEAMMESSAGE")},
                            {QStringLiteral("data"), text},
                            {QStringLiteral("index"), m_room.index()}};
        m_room.setIndex(m_room.index() + 1);
        m_room.fooCommand(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
        // The server got the raw text; only the copy for the viewer's own log is escaped, so
        // markup typed by the player shows as plain characters.
        m_room.AddTeamMessage(QStringLiteral("我:") + typed(text));
        c.txtmessage->clear();
        return;
    }
    case 2:
        SendQingLvMessage();
        return;
    default:
        SendPublicMessage();
        return;
    }
}

// Has no blank test of its own and relies on the one in SendTeamMessage.
void RoomChatHandlers::SendQingLvMessage()
{
    RoomControls& c = m_room.controls();
    const QString text = c.txtmessage->text();
    m_room.sendCommand(QStringLiteral("QINGLVMESSAGE"), text);
    AddQLMessage(typed(GlobalObject::LoginUser()->NickName()) + QLatin1Char(':') + typed(text));
    c.txtmessage->clear();
}

// Stricter than the other two channels: the input box and the send button must both be enabled and
// txtpmessage must not be hidden. When one of these tests fails, the text stays in the box and
// nothing is sent.
void RoomChatHandlers::SendPublicMessage()
{
    RoomControls& c = m_room.controls();
    RoomState& state = m_room.state();
    const QString text = c.txtmessage->text();
    if (text.trimmed().isEmpty() || !c.txtmessage->isEnabled() || !c.btnSend->isEnabled())
        return;
    if (c.txtpmessage->isHidden())
        return;
    const RoomRecord* room = state.RoomInfo.get();
    // Under this event one forbidden character anywhere in the text is enough, so "我们" is caught
    // by "我". The test has to come before sendCommand: the message is dropped unsent, a notice is
    // shown and the player's speech is ended.
    if (room && room->LastMoon() == QLatin1String("ziwo")) {
        for (const QString& word : {QStringLiteral("你"), QStringLiteral("我"), QStringLiteral("他"), QStringLiteral("她")}) {
            if (!text.contains(word))
                continue;
            c.txtmessage->clear();
            m_room.AddMessage(QStringLiteral("违反新月事件规则，强制中断发言！"));
            m_room.turn().EndFaYan();
            return;
        }
    }
    m_room.sendCommand(QStringLiteral("PUBLICMESSAGE"), text);
    // During a game the viewer's line carries the seat number in the seat's colour and the speech
    // is noted in hadfayan; before it, the nickname stands in front. The line is drawn here
    // because OnPublicMessage skips the viewer's own messages.
    if (room && room->Step() > 0) {
        state.hadfayan = true;
        const int position = state.ownPosition();
        m_room.AddMessage(QStringLiteral("<font color=\"") + GetUserColor(position) + QStringLiteral("\">[") +
                          QString::number(position) + QStringLiteral("号]说:") + typed(text) + QStringLiteral("</font>"));
    } else {
        m_room.AddMessage(typed(GlobalObject::LoginUser()->NickName()) + QLatin1Char(':') + typed(text));
    }
    c.txtmessage->clear();
}

// During a game each message can go to two places: the public log, and the speech record that
// groups what was said by the speaker of the moment. Outside a game only the log is written.
void RoomChatHandlers::OnPublicMessage(const QJsonValue& data)
{
    const QJsonObject message = data.toObject();
    const QJsonObject sender = message.value(QStringLiteral("SendUser")).toObject();
    const QString text = stripped(message.value(QStringLiteral("MSG")));
    RoomState& state = m_room.state();
    const RoomRecord* room = state.RoomInfo.get();
    const int seat = RoomState::position(sender);
    if (room && room->Step() > 0) {
        // In the speaking phase the message is filed under the player whose turn it is, in any
        // other phase under its sender. If seat 3 has the turn, "hi" from seat 5 is stored as
        // "5:hi" with CurrentFayan 3, and "hi" from seat 3 as plain "hi".
        const int current = room->Status() == RoomCodes::STATE_FAYAN ? room->FaYanUser() : seat;
        // Only the log line is skipped for the viewer, whose text SendPublicMessage has already
        // shown; the record below still takes it.
        if (RoomState::userId(sender) != state.UserID)
            m_room.AddMessage(QStringLiteral("<font color=\"") + GetUserColor(seat) + QStringLiteral("\" >") +
                              QString::number(seat) + QStringLiteral("号说:") + typed(text) + QStringLiteral("</font>"));
        // The speech record keeps what it shows, bounded as a log is: the newest messages, each
        // cut where a log line is.
        const QString said = seat != current ? QString::number(seat) + QLatin1Char(':') + text : text;
        // Room is made before appending, so the list does not grow past RoomLog::MaxLines.
        if (state.usermessages.size() >= RoomLog::MaxLines)
            state.usermessages.removeFirst();
        state.usermessages.append(
            QJsonObject{{QStringLiteral("MSG"), ShownText::plain(said)}, {QStringLiteral("CurrentFayan"), current}});
        return;
    }
    if (RoomState::userId(sender) == state.UserID)
        return;
    const QString nick = Loose::asText(sender.value(QStringLiteral("User")).toObject().value(QStringLiteral("NickName")));
    m_room.AddMessage(QLatin1Char('[') + typed(nick) + QStringLiteral("]:") + typed(text));
}

// Messages without a sender object that holds a User object are dropped.
void RoomChatHandlers::OnTeamMessage(const QJsonValue& data)
{
    const QJsonObject message = data.toObject();
    const QJsonValue senderValue = message.value(QStringLiteral("SendUser"));
    if (!senderValue.isObject() || !senderValue.toObject().value(QStringLiteral("User")).isObject())
        return;
    const QJsonObject sender = senderValue.toObject();
    const QJsonObject user = sender.value(QStringLiteral("User")).toObject();
    // The order matters: tags are removed while they are still tags, and the rest is escaped
    // afterwards. Escaping first would leave no tags to strip, and they would show up as text.
    const QString text = typed(stripped(message.value(QStringLiteral("MSG"))));
    const QString nick = typed(Loose::asText(user.value(QStringLiteral("NickName"))));
    const RoomRecord* room = m_room.state().RoomInfo.get();
    QString line;
    // When the room hides names, a running game shows the sender's seat in place of the nickname;
    // before the game the nickname is still used. In such a room the red line for user 0 below is
    // not reached.
    if (room && room->Hide() == QLatin1String("true")) {
        if (room->Step() > 0)
            line = QLatin1Char('[') + QString::number(RoomState::position(sender)) + QStringLiteral("]:") + text;
        else
            line = nick + QLatin1Char(':') + text;
    } else if (Loose::asInt(user.value(QStringLiteral("UserID"))) == 0) {
        line = QStringLiteral("<font color=\"#ff0000\">") + nick + QLatin1Char(':') + text + QStringLiteral("</font>");
    } else {
        line = nick + QLatin1Char(':') + text;
    }
    m_room.AddTeamMessage(line);
}

// Applies the same sender check as OnTeamMessage but always shows the nickname, without looking at
// the room's Hide setting or step.
void RoomChatHandlers::OnQingLvMessage(const QJsonValue& data)
{
    const QJsonObject message = data.toObject();
    const QJsonValue senderValue = message.value(QStringLiteral("SendUser"));
    if (!senderValue.isObject() || !senderValue.toObject().value(QStringLiteral("User")).isObject())
        return;
    const QJsonObject user = senderValue.toObject().value(QStringLiteral("User")).toObject();
    AddQLMessage(typed(Loose::asText(user.value(QStringLiteral("NickName")))) + QLatin1Char(':') +
                 typed(stripped(message.value(QStringLiteral("MSG")))));
}
