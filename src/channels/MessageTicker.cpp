#include "channels/MessageTicker.h"

#include <cmath>

#include <QJsonValue>
#include <QVariantMap>
#include <QWidget>

#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/UserSettings.h"
#include "app/User.h"
#include "channels/DaLaBaServerClass.h"
#include "platform/Clock.h"
#include "platform/Loose.h"
#include "platform/SharedObject.h"
#include "platform/Timer.h"

namespace {

// Players' names and texts go into the rich line as text, never as markup.
QString outside(const QVariant& value)
{
    return value.toString().toHtmlEscaped();
}

} // namespace

MessageTicker::MessageTicker(QWidget* host, bool subscribe)
    : QObject(host)
    , m_host(host)
{
    arrange();
    dlbpos = dlbposemin;
    if (DaLaBaServerClass* channel = GlobalObject::dlbserver()) {
        if (subscribe) {
            connect(channel, &DaLaBaServerClass::newmessage, this, &MessageTicker::OnNewDLBMessage);
            connect(channel, &DaLaBaServerClass::newchat, this, &MessageTicker::OnNewChat);
        }
        connect(channel, &DaLaBaServerClass::friendOnline, this, &MessageTicker::ShangXian);
    }
}

void MessageTicker::arrange()
{
    dlbposemin = Size::GetHeight(140);
    dlbjuli = Size::GetHeight(80);
    dlbposmax = int(m_host->height() - Size::GetHeight(140));
}

void MessageTicker::OnNewDLBMessage(const MessageEvent& event)
{
    const QVariantMap message = event.Message.toMap();
    if (message.value("user").toString() == QStringLiteral("系统提示"))
        return;
    // Tested again at each line, without storing anything: the first view stored the default.
    if (UserSettings::isOn(UserSettings::KeyJINLABA))
        return;
    showLine(QStringLiteral("<font color=\"#ff0000\"><b>【大喇叭】</b>") + outside(message.value("user"))
                 + QStringLiteral("：</font>") + outside(message.value("msg")),
             true, m_host->width(), 0xCCFFFF);
}

void MessageTicker::OnNewChat(const MessageEvent& event)
{
    const QVariantMap message = event.Message.toMap();
    const double receiver = Loose::asNumber(QJsonValue::fromVariant(message.value("receiveuserid")));
    if (receiver != GlobalObject::LoginUser()->ID())
        return;
    showLine(QStringLiteral("<font color=\"#ff00ff\"><b>【私聊】</b>") + outside(message.value("sendnick"))
                 + QStringLiteral("：</font>") + outside(message.value("text")),
             true, NarrowWidth, 0xFFFF00);
}

void MessageTicker::ShangXian(const QString& name)
{
    if (UserSettings::JINSHANGXIAN())
        return;
    showLine(QStringLiteral("你的好友[") + name + QStringLiteral("]上线啦!"), false, NarrowWidth, 0xFF00FF);
}

void MessageTicker::showLine(const QString& text, bool html, int width, quint32 color)
{
    if (m_lines.size() >= MaxMoving)
        removeLine(0);
    auto* label = new MyLabel(m_host);
    label->resize(width, 0);
    label->setMultiline(true);
    if (html)
        label->setHtmlText(text);
    else
        label->setText(text);
    label->setFontSize(Size::GetHeight(26));
    label->setColor(color);
    label->move(m_host->width(), dlbpos);
    label->show();
    label->raise();

    dlbpos += dlbjuli;
    if (dlbpos > dlbposmax)
        dlbpos = dlbposemin;

    Line line;
    line.label = label;
    line.timer = new Timer(FrameMs, 0, this);
    line.start = Clock::elapsedMs();
    line.xFrom = label->x();
    line.xTo = 0 - width;
    connect(line.timer, &Timer::timer, this, [this, timer = line.timer] { step(timer); });
    m_lines << line;
    line.timer->start();
}

void MessageTicker::step(Timer* timer)
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        if (line.timer != timer)
            continue;
        const double t = std::min(1.0, double(Clock::elapsedMs() - line.start) / MoveMs);
        // Sine ease in and out: half of the time speeding up, half slowing down.
        const double eased = -(std::cos(M_PI * t) - 1) / 2;
        if (line.label)
            line.label->move(int(std::lround(line.xFrom + (line.xTo - line.xFrom) * eased)), line.label->y());
        if (t >= 1)
            removeLine(i);
        return;
    }
}

void MessageTicker::removeLine(qsizetype index)
{
    const Line line = m_lines.takeAt(index);
    if (line.label)
        line.label->deleteLater();
    line.timer->stop();
    line.timer->deleteLater();
}

QList<MyLabel*> MessageTicker::lines() const
{
    QList<MyLabel*> labels;
    for (const Line& line : m_lines)
        if (line.label)
            labels << line.label;
    return labels;
}
