/*
 * Puts two room tabs on the shared talk page and keeps them in step with the room its client is
 * in. A click on a tab goes to InGG or InGH, which pass it to the client only while connected. The
 * public switch is announced at once; the guild switch waits for the client's inghok, and inghno
 * moves the mark back to the public tab.
 */
#include "channels/chat.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/GlobalObject.h"
#include "app/User.h"
#include "channels/ChatServerClass.h"
#include "skins/SkinRadioButton.h"

namespace {
const TalkPage::Texts ChatPageTexts{
    "FengLST|",
    "JieFengLST|",
    "没有连接到聊天室，无法在聊天室发言！",
    "成功连接到聊天室，请文明聊天、拒绝场外，否则，后果自负！",
    "由于您违反聊天室规定，被管理员禁止进入聊天死，如有疑问请联系客服人员！",
    "由于您的账号登陆IP发生了变化，无法连接到聊天室，请从新登陆游戏后进入！",
    "由于您的账号出现异常，无法连接到聊天室，请从新登陆游戏后进入！",
};
const char* const CannotSwitch = "<font color=\"#ff0000\">没有连接到聊天室，无法切换聊天室频道！</font>";
} // namespace

chat::chat(QWidget* parent)
    : TalkPage(QStringLiteral("公共聊天室"), ChatPageTexts, parent)
    , m_zdserver(new ChatServerClass(this))
    , m_rbgg(new SkinRadioButton(QStringLiteral("groupradiobutton"), QStringLiteral("公共聊天室"), this))
    , m_rbgh(new SkinRadioButton(QStringLiteral("groupradiobutton"), QStringLiteral("公会聊天室"), this))
{
    attach(m_zdserver);
    // The group makes the tabs exclusive: checking one unchecks the other, so putting a tab back
    // takes one setChecked.
    auto* group = new QButtonGroup(this);
    group->addButton(m_rbgg);
    group->addButton(m_rbgh);
    m_rbgg->setChecked(true);
    auto* tabs = new QHBoxLayout;
    tabs->addWidget(m_rbgg);
    tabs->addWidget(m_rbgh);
    tabs->addStretch(1);
    column()->insertLayout(1, tabs);
    // setChecked does not emit clicked, so marking a tab in code starts no switch.
    connect(m_rbgg, &SkinRadioButton::clicked, this, &chat::InGG);
    connect(m_rbgh, &SkinRadioButton::clicked, this, &chat::InGH);
    connect(m_zdserver, &ChatServerClass::inghok, this,
            [this] { AddMessage(QStringLiteral("您切换到了公会聊天室！")); });
    connect(m_zdserver, &ChatServerClass::inghno, this, [this] { m_rbgg->setChecked(true); });
    connect(this, &SubPanel::shown, this, &chat::onShown);
}

void chat::onShown()
{
    if (!m_zdserver->Connected())
        ConnectServer();
    // The tab shows the room the client is in, so it never hides where a line goes: a new
    // connection starts in the public room, a kept one stays where it was.
    (m_zdserver->pindao() == 1 ? m_rbgh : m_rbgg)->setChecked(true);
}

void chat::InGG()
{
    if (!m_zdserver->Connected()) {
        AddMessage(QString::fromUtf8(CannotSwitch));
        m_rbgg->setChecked(true);
        return;
    }
    AddMessage(QStringLiteral("您切换到了公共聊天室！"));
    m_zdserver->InGG();
}

void chat::InGH()
{
    if (!m_zdserver->Connected()) {
        AddMessage(QString::fromUtf8(CannotSwitch));
        // The click has already marked the guild tab, so the mark is put back.
        m_rbgg->setChecked(true);
        return;
    }
    m_zdserver->InGH();
}

QString chat::lineFor(const QVariantMap& line) const
{
    const bool own = line.value(QStringLiteral("user")).toString() == GlobalObject::LoginUser()->NickName();
    // arg fills in the opening tag before the pieces are joined, so a "%1" in a player's text
    // stays as typed.
    return QStringLiteral("<font color=\"%1\">").arg(own ? QStringLiteral("#33ccff") : QStringLiteral("#FF9900"))
        + shown(line.value(QStringLiteral("user"))) + QStringLiteral("</font>：") + shown(line.value(QStringLiteral("text")));
}
