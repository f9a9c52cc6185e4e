/*
 * Runs the public room and the guild room over one chat connection. m_pindao says which room the
 * user is in: it picks the remote call for a post and decides whether public lines are let
 * through. Entering the guild room waits for the service's answer, while going back to the public
 * room takes effect at once.
 */
#include "channels/ChatServerClass.h"

#include "app/GlobalObject.h"
#include "platform/NetConnection.h"

namespace {
// The order is that of the fields in ChannelClient::Texts; all are plain strings, so the compiler
// would not notice a swap.
const ChannelClient::Texts ChatTexts{"系统检测到与聊天室的连接已断开", "您违法了相关规定，被禁止聊天",
                                     "系统检测到您的网络无法连接到聊天室", "暂未连接到聊天室",
                                     "，无法聊天，请从新打开聊天室重试！"};
const TalkChannelClient::Orders ChatOrders{"FengLTS", "JieFengLTS", "封聊天室成功！", "解封聊天室成功！",
                                           "您由于违反聊天室规定，已被管理员禁止聊天！",
                                           "由于您非法进行聊天室管理操作，已被自动封聊天室！"};
// The sentence in postResultText names the same 5 seconds, so the two must change together.
constexpr int ChatPace = 5;
} // namespace

ChatServerClass::ChatServerClass(QObject* parent)
    : TalkChannelClient(QStringLiteral("/chatserver"), ChatTexts, ChatOrders, parent)
    , m_inghresponder([this](const AmfValue& result) { OnInGHResult(result); })
{
    setServiceCalls(serviceCalls(), [this](const QString& name, const AmfList& args) { dispatch(name, args); });
}

QStringList ChatServerClass::serviceCalls()
{
    return {"onposting", "onGHPost", "AddMessage", "onclose", "GHZaiXian", "GHShangXian", "GHXiaXian"};
}

void ChatServerClass::Connect()
{
    // Every new connection starts in the public room.
    m_pindao = 0;
    connectTalk(GlobalObject::ChatServer());
}

QString ChatServerClass::postCall() const
{
    return m_pindao == 0 ? QStringLiteral("Post") : QStringLiteral("GHPost");
}

QString ChatServerClass::postResultText(int code) const
{
    switch (code) {
    case -2:
        return QStringLiteral("魅力不足，无法聊天！");
    case -1:
        return QStringLiteral("你发送的消息违反聊天室规定，发送失败！");
    case 0:
        return QString();
    // Other codes are read as milliseconds: 3400 gives 5 - 3 = 2 seconds to wait.
    default:
        return QStringLiteral("聊天室5秒发送一条消息！需等待%1秒").arg(waitSeconds(code, ChatPace));
    }
}

void ChatServerClass::InGG()
{
    m_pindao = 0;
    netConnection()->call(QStringLiteral("InGG"), std::nullopt);
}

void ChatServerClass::InGH()
{
    netConnection()->call(QStringLiteral("InGH"), m_inghresponder);
}

void ChatServerClass::OnInGHResult(const AmfValue& result)
{
    // The room changes only here, so posts made before the answer still go to the room the user
    // was in. A zero leaves m_pindao as it was.
    if (result.toInt() != 0) {
        m_pindao = 1;
        emit inghok(MessageEvent(QStringLiteral("inghok"), QVariant()));
        return;
    }
    alert(QStringLiteral("您没有加入任何公会，无法切换到公会聊天室！"));
    emit inghno(MessageEvent(QStringLiteral("inghno"), QVariant()));
}

void ChatServerClass::onposting(const AmfValue& line)
{
    // Public lines are dropped, not stored, while the user is in the guild room; guild lines pass
    // in both rooms.
    if (m_pindao != 1)
        pass(line);
}

void ChatServerClass::onGHPost(const AmfValue& line)
{
    pass(line);
}

// A name added to serviceCalls needs a branch here too, since an unmatched name does nothing.
void ChatServerClass::dispatch(const QString& name, const AmfList& args)
{
    const AmfValue first = argAt(args, 0);
    if (name == QLatin1String("onposting"))
        onposting(first);
    else if (name == QLatin1String("onGHPost"))
        onGHPost(first);
    else if (name == QLatin1String("AddMessage"))
        pass(first);
    else if (name == QLatin1String("onclose"))
        onclose(first.toInt());
    else if (name == QLatin1String("GHZaiXian"))
        emit ghzaixian(MessageEvent(QStringLiteral("ghzaixian"), first.toVariant()));
    else if (name == QLatin1String("GHShangXian"))
        emit ghshangxian(MessageEvent(QStringLiteral("ghshangxian"), first.toString()));
    else if (name == QLatin1String("GHXiaXian"))
        emit ghxiaxian(MessageEvent(QStringLiteral("ghxiaxian"), first.toString()));
}
