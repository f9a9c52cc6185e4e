/*
 * Keeps the loudspeaker connection and turns what the service sends into stored lines, signals and
 * alerts. Status words arrive in statusChanged, where a close that was not ordered starts a retry
 * timer; calls from the service arrive through dispatch, and answers to posts through
 * OnPostResult. Either of the last two can end in close, which stops the timer and marks the close
 * as ordered. Loudspeaker lines and private messages live in two separate lists, each losing its
 * oldest entry past MaxLines.
 */
#include "channels/DaLaBaServerClass.h"

#include "app/AppConfig.h"
#include "app/FirstView.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "channels/FriendInvitations.h"
#include "channels/InvitationRoom.h"
#include "platform/Loose.h"
#include "platform/NetConnection.h"
#include "platform/SharedObject.h"
#include "platform/Timer.h"

namespace {

const char* const SystemUser = "系统提示";

// A missing argument reads as empty text here and as 0 in intArg, so a call with too few arguments
// never reads past the list. An onclose without a code becomes code 0, which is ignored.
QString arg(const AmfList& args, size_t i)
{
    return i < args.size() ? args[i].toString() : QString();
}

int intArg(const AmfList& args, size_t i)
{
    return i < args.size() ? args[i].toInt() : 0;
}

} // namespace

namespace {
// The last text begins with a comma because upOrAlert joins it to one of the other sentences.
const ChannelClient::Texts LoudspeakerTexts{
    "系统检测到与大喇叭频道的连接已断开", "您违法了相关规定，被禁止发大喇叭", "系统检测到您的网络无法连接到大喇叭频道",
    "暂未连接到大喇叭频道", "，无法发送大喇叭，请点击“刷新”或联系客服人员解决！"};
// Marks the administrators' ban-list lines inside `messages`; readers of a line use only its
// four named keys.
const QString BanListKey = QStringLiteral("banlist");
} // namespace

DaLaBaServerClass::DaLaBaServerClass(QObject* parent)
    : ChannelClient(QStringLiteral("/dalabaserver"), LoudspeakerTexts, parent)
    , m_responder([this](const AmfValue& result) { OnPostResult(result); })
    , m_timer(new Timer(ReconnectMs, 0, this))
    , m_invitations(new FriendInvitations(this))
{
    connect(m_timer, &Timer::timer, this, &DaLaBaServerClass::OnTimer);
    setServiceCalls(serviceCalls(), [this](const QString& name, const AmfList& args) { dispatch(name, args); });
}

void DaLaBaServerClass::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
    // The lambda holds its own copy of the hook. With an empty hook the alerts are dropped, as
    // this replaces the base's message box.
    const auto shown = m_hooks.alert;
    setAlert([shown](const QString& message) {
        if (shown)
            shown(message);
    });
}

QStringList DaLaBaServerClass::serviceCalls()
{
    return {"onposting", "onchat", "onclose", "onFengList", "HadIn", "OnYaoQing", "OnShangXian", "ShangXian"};
}

// True from an unordered drop until OnTimer or close stops the timer, also between two attempts;
// connecting() tells whether one is under way.
bool DaLaBaServerClass::reconnecting() const
{
    return m_timer->running();
}

bool DaLaBaServerClass::isBanListLine(const QVariantMap& line)
{
    // Only ban-list lines carry the key; for others the lookup gives an invalid variant, which
    // reads as false.
    return line.value(BanListKey).toBool();
}

void DaLaBaServerClass::Connect()
{
    // A user has to be signed in, also when the timer calls this: the arguments are built before
    // connectTo decides whether to connect at all.
    User* user = GlobalObject::LoginUser();
    connectTo(GlobalObject::DaLaBaServer(),
              {AmfValue::string(AppConfig::current().loudspeakerKey), AmfValue::string(GlobalObject::UserKey()),
               AmfValue::string(GlobalObject::IP()), AmfValue::integer(user->ID()),
               AmfValue::string(user->NickName())});
}

void DaLaBaServerClass::ConnectAfterSignIn()
{
    // The mark stops retries for the connection that was closed by order (a sign-out, a refresh
    // while down, a ban); kept for the whole run it would leave every later session without
    // its retries, since the sign-in screen signs out each time it is shown.
    m_zhudongclose = false;
    Connect();
}

// Every ordered close (sign-out, refresh while down, the service's bans) also stops a reconnect
// timer that still runs after an earlier drop: its next tick would otherwise connect again
// right after the ban.
void DaLaBaServerClass::close()
{
    m_timer->stop();
    closeByOrder();
}

void DaLaBaServerClass::SignOut()
{
    close();
    // The ban-list lines leave the store before the signal goes out, so a listener that rebuilds
    // its list from messages cannot pick them up again. Ordinary lines stay.
    messages.removeIf(&DaLaBaServerClass::isBanListLine);
    emit banListForgotten();
}

void DaLaBaServerClass::statusChanged(const QString& word, const AmfValue& info)
{
    if (word == QLatin1String("Success")) {
        AddMessage(SystemUser, QStringLiteral("成功连接到大喇叭频道，您可以发送大喇叭！"), 1);
        // A setting that was never saved counts as on; any stored value other than true keeps the
        // sign-in from being announced.
        const QJsonValue tell = GlobalObject::GlobalSO()->value(QStringLiteral("HaoYouTiXing"));
        if (tell.isUndefined() || tell == QJsonValue(true))
            ShangXian();
    } else if (word == QLatin1String("Rejected")) {
        const QString text = rejectionReason(info);
        if (text == QLatin1String("Feng")) {
            AddMessage(SystemUser, QStringLiteral("您的账号已经被管理员禁止连接到大喇叭频道！"), 1);
        } else if (text == QLatin1String("HadIn")) {
            HadIn();
        }
    } else if (word == QLatin1String("Closed")) {
        AddMessage(SystemUser, QStringLiteral("系统检测到与大喇叭频道断开了，请刷新重连！"), 1);
        // closeByOrder sets the mark before it closes, so a sign-out or a ban arrives here with it
        // set and starts no retry.
        if (!m_zhudongclose)
            m_timer->start();
    }
}

void DaLaBaServerClass::OnTimer()
{
    // A successful connect does not stop the timer itself; the next tick does. A tick during an
    // attempt is harmless, because connectTo ignores it.
    if (Connected())
        m_timer->stop();
    else
        Connect();
}

void DaLaBaServerClass::AddMessage(const QString& user, const QString& text, int type)
{
    addLine(user, text, type, false);
}

void DaLaBaServerClass::addLine(const QString& user, const QString& text, int type, bool banList)
{
    QVariantMap line{{"user", user}, {"msg", text}, {"type", type}, {"time", timeText()}};
    if (banList)
        line.insert(BanListKey, true);
    // The line is stored before it is announced, so a listener that reads messages already finds
    // it there. Past MaxLines the oldest line goes first.
    messages.append(line);
    if (messages.size() > MaxLines)
        messages.removeFirst();
    emit newmessage(MessageEvent(QStringLiteral("newmessage"), line));
}

// No signal is sent, so a page showing these lines has to clear itself, as DaLaBa::Clear does.
void DaLaBaServerClass::ClearMessage()
{
    messages = {};
}

void DaLaBaServerClass::SendDaLaBa(const QString& text)
{
    if (!upOrAlert())
        return;
    const AmfValue post = AmfValue::object({{"user", AmfValue::string(GlobalObject::LoginUser()->NickName())},
                                            {"text", AmfValue::string(text)},
                                            {"type", AmfValue::integer(1)},
                                            {"target", AmfValue::string(QString())}});
    // The text is not added to messages here; it is listed when the service sends it back through
    // onposting.
    netConnection()->call(QStringLiteral("Post"), m_responder, {post});
}

void DaLaBaServerClass::SendSiLiao(const QString& text, int receiverId)
{
    if (!upOrAlert())
        return;
    // Loudspeaker posts and private messages share one responder, so OnPostResult can tell them
    // apart only by the code.
    netConnection()->call(QStringLiteral("SiLiao"), m_responder, {AmfValue::integer(receiverId), AmfValue::string(text)});
}

void DaLaBaServerClass::ClearSLMessage(int userId)
{
    const int me = GlobalObject::LoginUser()->ID();
    // Walking backwards keeps the indexes still to be visited valid after a removal. With me = 7
    // and userId = 9, messages from 7 to 9 and from 9 to 7 go, while one from 7 to 3 stays.
    for (qsizetype i = SLMessage.size() - 1; i >= 0; --i) {
        const int from = Loose::asInt(QJsonValue::fromVariant(SLMessage[i].value("senduserid")));
        const int to = Loose::asInt(QJsonValue::fromVariant(SLMessage[i].value("receiveuserid")));
        if ((from == me && to == userId) || (from == userId && to == me))
            SLMessage.removeAt(i);
    }
}

void DaLaBaServerClass::OnPostResult(const AmfValue& result)
{
    // Only -4 and -1 close the channel, and as that close is ordered, no retry follows. Codes not
    // listed pass without a word to the user.
    switch (result.toInt()) {
    case -4:
        alert(QStringLiteral("您由于非法执行管理员命名，已被系统自动封号，封IP！"));
        close();
        return;
    case -3:
        alert(QStringLiteral("金币不足，无法发私聊！"));
        return;
    case -2:
        alert(QStringLiteral("金币不足，无法发大喇叭！"));
        return;
    case -1:
        alert(QStringLiteral("系统检测到您的登陆IP发生了变化，请关闭游戏重进才可以发大喇叭！"));
        close();
        return;
    case 10:
        alert(QStringLiteral("封号成功！"));
        return;
    case 11:
        alert(QStringLiteral("封IP成功！"));
        return;
    case 12:
        alert(QStringLiteral("解封成功！"));
        return;
    case 13:
        alert(QStringLiteral("全部解封成功！"));
        return;
    default:
        return;
    }
}

// The base lets through only the names in serviceCalls, so a new call has to be added in both
// places.
void DaLaBaServerClass::dispatch(const QString& name, const AmfList& args)
{
    if (name == QLatin1String("onposting"))
        onposting(args.empty() ? AmfValue() : args[0]);
    else if (name == QLatin1String("onchat"))
        onchat(args.empty() ? AmfValue() : args[0]);
    else if (name == QLatin1String("onclose"))
        onclose(intArg(args, 0));
    else if (name == QLatin1String("onFengList"))
        onFengList(args.empty() ? AmfValue() : args[0]);
    else if (name == QLatin1String("HadIn"))
        HadIn();
    else if (name == QLatin1String("OnYaoQing"))
        OnYaoQing(arg(args, 0), arg(args, 1));
    else if (name == QLatin1String("OnShangXian"))
        OnShangXian(intArg(args, 0), arg(args, 1));
    else if (name == QLatin1String("ShangXian"))
        ShangXian();
}

void DaLaBaServerClass::onposting(const AmfValue& record)
{
    if (record.type() != AmfValue::Type::Object)
        return;  // a malformed push is dropped on its own
    // The type is stored as the service sent it; a line of a type other than 1 is announced but is
    // left out when the page is rebuilt.
    AddMessage(record.property("user").toString(), record.property("text").toString(),
               record.property("type").toInt());
}

void DaLaBaServerClass::onchat(const AmfValue& record)
{
    if (record.type() != AmfValue::Type::Object)
        return;
    // All the properties are kept, since ClearSLMessage needs the sender's and receiver's ids. The
    // local clock time replaces a time sent along with them.
    QVariantMap message = record.toVariant().toMap();
    message.insert(QStringLiteral("time"), timeText());
    SLMessage.append(message);
    if (SLMessage.size() > MaxLines)
        SLMessage.removeFirst();
    emit newchat(MessageEvent(QStringLiteral("newchat"), message));
}

void DaLaBaServerClass::onclose(int code)
{
    static const char* const texts[] = {
        "您由于非法执行管理员命名，已被系统自动封号，封IP！",
        "由于您的登陆IP已经改变，已经断开大喇叭频道，请关闭游戏重进才可以发大喇叭！",
        "由于您的账号涉嫌违反游戏规定，已经被系统管理员禁止发大喇叭！",
        "由于您的IP涉嫌违反游戏规定，已经被系统管理员禁止发大喇叭！",
        "由于你在大喇叭中发布非法代码，您的账号和所在IP已经被系统管理员禁止发大喇叭，如有疑问请联系客服人员！",
        "由于你涉嫌发布骗子广告信息，您的账号和所在IP已经被系统管理员禁止发大喇叭，如有疑问请联系客服人员！",
        "金币不足5个，无法发大喇叭！",
        "金币不足1个，无法发私信！",
    };
    // The bounds follow the length of texts, so a new sentence means a new upper limit.
    if (code < 1 || code > 8)
        return;
    alert(QString::fromUtf8(texts[code - 1]));
    // Codes 1 to 6 end the connection for good. Codes 7 and 8 report too few coins: code 7 shows
    // texts[6] and the channel stays up.
    if (code <= 6) {
        close();
    }
}

void DaLaBaServerClass::onFengList(const AmfValue& list)
{
    if (list.type() != AmfValue::Type::Array)
        return;
    // Entries may all refer to one long text: the list stops where its lines reach the cap.
    qsizetype left = MaxListText;
    for (const AmfValue& entry : listedEntries(list)) {
        // listLine spends the allowance. If a first line takes 600000 of the 1048576 characters,
        // 448576 are left; a second line of that length is cut to them, left becomes 0 and the
        // loop ends here.
        if (left == 0)
            break;
        addLine(SystemUser,
                listLine(QStringLiteral("类型：") + entry.property("type").toString() + QStringLiteral("UserKey:")
                             + entry.property("userkey").toString() + QStringLiteral("IP:")
                             + entry.property("ip").toString(),
                         left),
                1, true);
    }
}

// Reached both from a rejected connect and from a direct call by the service. Without a client
// object the user sees the alert but no new login is started.
void DaLaBaServerClass::HadIn()
{
    alert(QStringLiteral("您的账号已经被其他人登陆了，请从新登陆！"));
    if (client)
        client->ReLogin();
}

void DaLaBaServerClass::ShangXian()
{
    User* user = GlobalObject::LoginUser();
    // No responder is passed, so an answer to this call is not handled.
    netConnection()->call(QStringLiteral("ShangXian"), std::nullopt,
                       {AmfValue::integer(user->ID()), AmfValue::string(user->NickName() + QStringLiteral("[手机]"))});
}

void DaLaBaServerClass::OnShangXian(int userId, const QString& nick)
{
    // The list can be absent, in which case nobody counts as a friend. It holds ids as text, so 42
    // is looked up as "42".
    const IdList friends = GlobalObject::LoginUser()->Friends();
    if (friends && friends->contains(QString::number(userId)))
        emit friendOnline(nick);
}

QString DaLaBaServerClass::ConvertToXML(const QJsonObject& room)
{
    return InvitationRoom::write(room);
}

void DaLaBaServerClass::YaoQing(int friendId, const QString& friendNick)
{
    m_invitations->invite(friendId, friendNick);
}

void DaLaBaServerClass::OnYaoQing(const QString& inviterNick, const QString& roomXml)
{
    // The room text is handed on unread; reading it is left to m_invitations, as it is when the
    // user accepts.
    m_invitations->received(inviterNick, roomXml);
}

void DaLaBaServerClass::AcceptYaoQing(const QString& roomXml)
{
    m_invitations->accept(roomXml);
}
