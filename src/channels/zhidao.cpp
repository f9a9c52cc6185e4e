/*
 * Shows the guide channel and ties its connection to the page's visibility. A show connects if
 * there is no connection yet, and a hide closes it when the account's ZDY is 0. Received lines go
 * through the shared page to lineFor, which picks their look from the "zdy" mark.
 */
#include "channels/zhidao.h"

#include <QVBoxLayout>

#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/User.h"
#include "channels/ChannelLog.h"
#include "channels/ZhiDaoServerClass.h"
#include "skins/SkinButton.h"

namespace {
const TalkPage::Texts GuidePageTexts{
    "FengZD|",
    "JieFengZD|",
    "没有连接到指导员频道，无法在指导频道发言！",
    "成功连接到指导员频道！",
    "由于您违反在线指导规定，被指导员禁止进入指导频道，如有疑问请联系客服人员！",
    "由于您的账号登陆IP发生了变化，无法连接到指导频道，请从新登陆游戏后进入！",
    "由于您的账号出现异常，无法连接到指导频道，请从新登陆游戏后进入！",
};
} // namespace

zhidao::zhidao(QWidget* parent)
    : TalkPage(QStringLiteral("在线指导咨询"), GuidePageTexts, parent)
    , m_zdserver(new ZhiDaoServerClass(this))
{
    attach(m_zdserver);
    buttonRow()->setSpacing(Size::GetHeight(40));
    sendButton()->setToolTip(QStringLiteral("点击发送信息"));
    auto* rule = new MyLabel(this);
    rule->setText(QStringLiteral("*30秒咨询一个问题，捣乱者将封指导频道！"));
    rule->setColor(0xFF0000);
    rule->setMultiline(true);
    rule->setFixedWidth(Size::GetHeight(450));
    // Placed by the list's own index, the rule stays right above the list whatever rows come
    // before it.
    column()->insertWidget(column()->indexOf(txtMessages()), rule);
    connect(this, &SubPanel::shown, this, &zhidao::onShown);
    connect(this, &SubPanel::hidden, this, &zhidao::onHidden);
}

void zhidao::onShown()
{
    // A guide's connection outlives the hide, so a later show must not connect again.
    if (!m_zdserver->Connected())
        ConnectServer();
}

void zhidao::onHidden()
{
    // A player's question ends with the visit; a guide stays to answer.
    if (GlobalObject::LoginUser()->ZDY() == 0)
        m_zdserver->close();
}

QString zhidao::lineFor(const QVariantMap& line) const
{
    const QString name = shown(line.value(QStringLiteral("user")));
    const QString text = shown(line.value(QStringLiteral("text")));
    // The mark comes as a number or as text: the same digit counts alike.
    const QVariant zdy = line.value(QStringLiteral("zdy"));
    // A missing or null mark becomes an empty string and takes the last form below.
    const QString mark = zdy.isValid() && !zdy.isNull() ? zdy.toString() : QString();
    if (mark == QLatin1String("1"))
        return QStringLiteral("<font color=\"#ff0000\">") + name + QStringLiteral("[指]</font>：") + text;
    if (mark == QLatin1String("0"))
        return QStringLiteral("<font color=\"#FF9900\">") + name + QStringLiteral("</font>：") + text;
    // The client's own notices, marked "2", end here too: the user name is left out.
    return QStringLiteral("<font color=\"#ff0000\">") + text + QStringLiteral("</font>");
}
