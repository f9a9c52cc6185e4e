/*
 * Turns channel events into labels that glide across the host view. Each event handler filters its
 * message and builds a Text for showLine(), which starts it at once or queues it for
 * startWaiting(); startLine() gives it a label and a slot, and step() moves every line per frame
 * and deletes those that have arrived. m_lines and m_waiting both keep arrival order, which is
 * what makes the first entry the one to drop. The frame timer runs while there are lines to move.
 */
#include "channels/MessageTicker.h"

#include <cmath>

#include <QJsonValue>
#include <QTimer>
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
#include "platform/ShownText.h"
#include "platform/Timer.h"

namespace {

// Players' names and texts go into the rich line as text, never as markup.
QString outside(const QVariant& value)
{
    return ShownText::taken(value.toString()).toHtmlEscaped();
}

} // namespace

MessageTicker::MessageTicker(QWidget* host, bool subscribe)
    : QObject(host)
    , m_host(host)
    , m_frame(new Timer(FrameMs, 0, this))
    , m_start(new QTimer(this))
{
    // The slots must be placed before dlbpos takes the first of them. A later arrange() leaves
    // dlbpos alone, so the cycle goes on from where it was.
    arrange();
    dlbpos = dlbposemin;
    connect(m_frame, &Timer::timer, this, &MessageTicker::step);
    m_start->setSingleShot(true);
    m_start->setInterval(WaitMs);
    connect(m_start, &QTimer::timeout, this, &MessageTicker::startWaiting);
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
    // If GetHeight() returned its argument unchanged, a host 600 high would give slots at 140,
    // 220, 300, 380 and 460, then 140 again. In a host 200 high the limit is 60, below the first
    // slot, so every line would use 140.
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
    showLine({QStringLiteral("<font color=\"#ff0000\"><b>【大喇叭】</b>") + outside(message.value("user"))
                  + QStringLiteral("：</font>") + outside(message.value("msg")),
              true, m_host->width(), 0xCCFFFF});
}

void MessageTicker::OnNewChat(const MessageEvent& event)
{
    const QVariantMap message = event.Message.toMap();
    const double receiver = Loose::asNumber(QJsonValue::fromVariant(message.value("receiveuserid")));
    if (receiver != GlobalObject::LoginUser()->ID())
        return;
    showLine({QStringLiteral("<font color=\"#ff00ff\"><b>【私聊】</b>") + outside(message.value("sendnick"))
                  + QStringLiteral("：</font>") + outside(message.value("text")),
              true, NarrowWidth, 0xFFFF00});
}

void MessageTicker::ShangXian(const QString& name)
{
    if (UserSettings::JINSHANGXIAN())
        return;
    // Goes out as plain text, so the name needs no escaping here, unlike the two rich lines above.
    showLine({QStringLiteral("你的好友[") + name + QStringLiteral("]上线啦!"), false, NarrowWidth, 0xFF00FF});
}

void MessageTicker::showLine(Text text)
{
    // While a label is free and nothing waits, the line moves at once.
    if (m_waiting.empty() && m_lines.size() < MaxMoving) {
        startLine(text);
        return;
    }
    // A new line also queues when a label has become free but others still wait, which keeps the
    // lines in order of arrival. The running timer is not restarted, so a steady stream cannot put
    // off the lines already waiting.
    m_waiting.push_back(std::move(text));
    if (m_waiting.size() > MaxMoving)
        m_waiting.pop_front();  // it would be pushed off before it was ever shown
    if (!m_start->isActive())
        m_start->start();
}

void MessageTicker::startWaiting()
{
    // Does not look for free labels: startLine() takes over the oldest one whenever MaxMoving
    // lines are on the move.
    while (!m_waiting.empty()) {
        const Text text = std::move(m_waiting.front());
        m_waiting.pop_front();
        startLine(text);
    }
}

void MessageTicker::startLine(const Text& text)
{
    MyLabel* label = nullptr;
    if (m_lines.size() >= MaxMoving) {
        label = m_lines.takeFirst().label;  // the oldest is pushed off; its label carries the new line
    } else {
        label = new MyLabel(m_host);
        label->setMultiline(true);
        label->setFontSize(Size::GetHeight(26));
    }
    label->resize(text.width, 0);
    // A reused label may still hold the other kind of text, so that one is emptied before the new
    // text is set.
    if (text.html) {
        label->setText(QString());
        label->setHtmlText(text.text);
    } else {
        label->setHtmlText(QString());
        label->setText(text.text);
    }
    label->setColor(text.color);
    label->move(m_host->width(), dlbpos);
    label->show();
    label->raise();

    dlbpos += dlbjuli;
    if (dlbpos > dlbposmax)
        dlbpos = dlbposemin;

    // The end point is minus the width, where the label's right edge meets the host's left edge.
    // In a host 1000 wide, a line of 400 runs from 1000 to -400.
    m_lines << Line{label, Clock::elapsedMs(), label->x(), 0 - text.width};
    m_frame->start();
}

void MessageTicker::step()
{
    const qint64 now = Clock::elapsedMs();
    for (qsizetype i = 0; i < m_lines.size();) {
        const Line& line = m_lines[i];
        // For that line, 2.5 s gives t = 0.25, eased about 0.146 and x = 795; 5 s gives exactly
        // half way, x = 300. The cap at 1 keeps a late frame from moving the line past its end.
        const double t = std::min(1.0, double(now - line.start) / MoveMs);
        // Sine ease in and out: half of the time speeding up, half slowing down.
        const double eased = -(std::cos(M_PI * t) - 1) / 2;
        line.label->move(int(std::lround(line.xFrom + (line.xTo - line.xFrom) * eased)), line.label->y());
        // The index advances past a line that stays; removing one moves the next into the same
        // index.
        if (t < 1) {
            ++i;
            continue;
        }
        // Gone at once: nothing stays alive that is no longer shown.
        delete m_lines.takeAt(i).label;
    }
    if (m_lines.isEmpty())
        m_frame->stop();
}

QList<MyLabel*> MessageTicker::lines() const
{
    // The labels still belong to the ticker: a later step() deletes each when its run ends, so the
    // pointers should not be kept.
    QList<MyLabel*> labels;
    labels.reserve(m_lines.size());
    for (const Line& line : m_lines)
        labels << line.label;
    return labels;
}
