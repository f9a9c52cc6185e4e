/*
 * Runs the guide channel's connection on top of the shared talk client. Calls from the service
 * enter through dispatch: both line calls end in pass, and onclose hands its code to the base
 * class. Status changes go through statusChanged, which starts or stops the alive timer before the
 * base class acts on them.
 */
#include "channels/ZhiDaoServerClass.h"

#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/NetConnection.h"
#include "platform/Timer.h"

namespace {
const ChannelClient::Texts GuideTexts{"系统检测到与指导频道的连接已断开", "您违法了相关规定，被禁止发指导信息",
                                      "系统检测到您的网络无法连接到指导频道", "暂未连接到指导频道",
                                      "，请从新打开在线指导频道重试！"};
const TalkChannelClient::Orders GuideOrders{"FengZD", "JieFengZD", "封指导频道成功！", "解封指导频道成功！",
                                            "您由于违反指导频道聊天规定，已被指导员封指导频道！",
                                            "由于您非法进行指导员管理操作，已被自动封指导频道！"};
// In seconds; the refusal text in postResultText spells out the same 30, so the two change
// together.
constexpr int QuestionPace = 30;
} // namespace

ZhiDaoServerClass::ZhiDaoServerClass(QObject* parent)
    : TalkChannelClient(QStringLiteral("/zhidaoserver"), GuideTexts, GuideOrders, parent)
    , m_alivetimer(new Timer(AliveMs, 0, this))
{
    connect(m_alivetimer, &Timer::timer, this, &ZhiDaoServerClass::OnActive);
    // A new service call needs both its name in serviceCalls and a branch in dispatch.
    setServiceCalls(serviceCalls(), [this](const QString& name, const AmfList& args) { dispatch(name, args); });
}

QStringList ZhiDaoServerClass::serviceCalls()
{
    return {"onposting", "AddMessage", "onclose"};
}

void ZhiDaoServerClass::Connect()
{
    connectTalk(GlobalObject::ZhiDaoServer());
}

bool ZhiDaoServerClass::keepingAlive() const
{
    return m_alivetimer->running();
}

void ZhiDaoServerClass::statusChanged(const QString& word, const AmfValue& info)
{
    // Only an account whose ZDY is 1 starts the timer; "Closed" stops it whoever is signed in.
    if (word == QLatin1String("Success") && GlobalObject::LoginUser()->ZDY() == 1)
        m_alivetimer->start();
    else if (word == QLatin1String("Closed"))
        m_alivetimer->stop();
    TalkChannelClient::statusChanged(word, info);
}

void ZhiDaoServerClass::OnActive()
{
    netConnection()->call(QStringLiteral("alive"), std::nullopt);
}

QString ZhiDaoServerClass::postResultText(int code) const
{
    if (code == 0)
        return QString();
    if (code == -1)
        return QStringLiteral("你发送的消息违反指导员规定，发送失败！");
    // Every code but 0 and -1 ends here and is turned into the seconds to wait.
    return QStringLiteral("非指导员只能30秒一个问题！需等待%1秒").arg(waitSeconds(code, QuestionPace));
}

void ZhiDaoServerClass::addOwnLine(const QString& user, const QString& text)
{
    // The mark "2" is not one that zhidao::lineFor shows a name for, so such a line appears as its
    // text alone, in red.
    AddMessage({{"zdy", QStringLiteral("2")}, {"user", user}, {"text", text}});
}

void ZhiDaoServerClass::onposting(const AmfValue& line)
{
    pass(line);
}

void ZhiDaoServerClass::dispatch(const QString& name, const AmfList& args)
{
    const AmfValue first = argAt(args, 0);
    if (name == QLatin1String("onposting"))
        onposting(first);
    else if (name == QLatin1String("AddMessage"))
        pass(first);
    else if (name == QLatin1String("onclose"))
        onclose(first.toInt());
}
