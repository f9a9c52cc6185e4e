/*
 * Builds the loudspeaker page and ties it to the shared client. Text typed here goes to the
 * client, and lines come back through its newmessage signal, so the page never adds a sent line
 * itself. The client's stored messages are the source for a rebuild, while the log is only their
 * display. Actions that empty or refill the page therefore have to consider both.
 */
#include "channels/DaLaBa.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "channels/ChannelLog.h"
#include "channels/DaLaBaServerClass.h"
#include "channels/TalkPage.h"
#include "platform/ShownText.h"
#include "skins/SkinButton.h"

namespace {
// This tag belongs to the page's log. The client marks its stored lines in its own way, and
// isBanListLine carries the mark over to the tag.
const QString BanListTag = QStringLiteral("banlist");
} // namespace

// A refresh shows every line the client keeps, even when each is as long as a line can be.
static_assert(ChannelLog::MaxLines >= DaLaBaServerClass::MaxLines);
static_assert(ChannelLog::MaxCharacters >= DaLaBaServerClass::MaxLines * (ShownText::MaxUnits + 2));
// Every line a ban list builds stays on the page.
static_assert(ChannelLog::MaxLines >= ChannelClient::MaxListLines);

DaLaBa::DaLaBa(QWidget* parent)
    : SubPanel(QStringLiteral("大喇叭"), parent)
    , m_txtzdmessage(new LimitedTextArea(MaxChars, this))
    , m_send(new SkinButton(QStringLiteral("MainButton"), QStringLiteral("发送喇叭"), this))
    , m_refresh(new SkinButton(QStringLiteral("MainButton"), QStringLiteral("刷新喇叭"), this))
    , m_clear(new SkinButton(QStringLiteral("MainButton"), QStringLiteral("清空喇叭"), this))
    , m_txtMessages(new ChannelLog(this))
{
    titleLabel()->hide();  // the system panel shows the page's caption
    // The cast is unchecked: SubPanel has to have installed a QVBoxLayout before this body runs.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setSpacing(3);
    m_txtzdmessage->setFixedHeight(Size::GetHeight(80));
    m_txtzdmessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtzdmessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_txtzdmessage);
    auto* buttons = new QHBoxLayout;
    for (SkinButton* b : {m_send, m_refresh, m_clear})
        b->setFixedSize(Size::GetWidth(100), Size::GetHeight(59));
    // Equal stretch gives the three buttons equal shares of the row, and the alignments put them
    // at its left edge, centre and right edge.
    buttons->addWidget(m_send, 1, Qt::AlignLeft);
    buttons->addWidget(m_refresh, 1, Qt::AlignHCenter);
    buttons->addWidget(m_clear, 1, Qt::AlignRight);
    column->addLayout(buttons);
    auto* notice = new MyLabel(this);
    notice->setColor(0xFF0000);
    notice->setMultiline(true);
    notice->setFixedWidth(Size::GetWidth(450));
    notice->setText(QStringLiteral("*一条大喇叭信息5个金币。请文明发言，不要发布广告、诈骗等信息！"));
    column->addWidget(notice);
    column->addWidget(m_txtMessages, 1);
    m_txtMessages->addLine(QStringLiteral("欢迎光临quorveltak大喇叭频道，每条大喇叭花费5金币，大喇叭将在顶部显示！"));

    m_txtzdmessage->installEventFilter(this);
    connect(m_send, &SkinButton::clicked, this, &DaLaBa::SendMessage);
    connect(m_refresh, &SkinButton::clicked, this, &DaLaBa::Refresh);
    connect(m_clear, &SkinButton::clicked, this, &DaLaBa::Clear);
    // This comes last because the slots it connects write to m_txtMessages. Lines the client
    // stored before that appear only after a refresh.
    group1_creationCompleteHandler();
}

// The signals are connected nowhere else, so the client has to exist before the page is built.
void DaLaBa::group1_creationCompleteHandler()
{
    DaLaBaServerClass* dlb = GlobalObject::dlbserver();
    if (!dlb)
        return;
    connect(dlb, &DaLaBaServerClass::newmessage, this, &DaLaBa::OnMesssage);
    // Other users' keys and addresses leave the page with the account that could read them.
    connect(dlb, &DaLaBaServerClass::banListForgotten, this, [this] { m_txtMessages->removeTagged(BanListTag); });
}

bool DaLaBa::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtzdmessage && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;  // the line is posted when Enter is released, never broken
    }
    // SendMessage empties the field, so further releases from a held key find no text and send
    // nothing.
    if (watched == m_txtzdmessage && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            SendMessage();
    }
    return SubPanel::eventFilter(watched, event);
}

void DaLaBa::SendMessage()
{
    const QString t = m_txtzdmessage->toPlainText();
    if (t.isEmpty())
        return;
    if (DaLaBaServerClass* dlb = GlobalObject::dlbserver())
        dlb->SendDaLaBa(t);
    m_txtzdmessage->clear();  // also when the channel was down: the client said why
}

// A line goes on the page as it is announced, whatever its type; the filter on type 1 applies only
// when RefreshMessage rebuilds the list.
void DaLaBa::OnMesssage(const MessageEvent& event)
{
    const QVariantMap m = event.Message.toMap();
    AddMessage(m.value(QStringLiteral("user")).toString(), m.value(QStringLiteral("msg")).toString(),
               m.value(QStringLiteral("time")).toString(), DaLaBaServerClass::isBanListLine(m));
}

void DaLaBa::AddMessage(const QString& user, const QString& msg, const QString& time, bool banList)
{
    // The name, time and text form one log line with a single tag, so removeTagged takes them off
    // together. The time is escaped here because it is joined into markup.
    m_txtMessages->addLine(QStringLiteral("<font color=\"#ff0000\">") + TalkPage::shown(user) + QLatin1Char(' ')
                               + time.toHtmlEscaped() + QStringLiteral("</font><br/>") + TalkPage::shown(msg),
                           banList ? BanListTag : QString());
}

void DaLaBa::RefreshMessage()
{
    m_txtMessages->clearLines();
    DaLaBaServerClass* dlb = GlobalObject::dlbserver();
    if (!dlb)
        return;
    // The stored lines run from oldest to newest and each addLine goes on top, so the newest ends
    // up first. The ban-list tag is worked out again, which lets a later sign-out still find these
    // lines.
    for (const QVariantMap& m : std::as_const(dlb->messages))
        if (m.value(QStringLiteral("type")).toInt() == 1)
            AddMessage(m.value(QStringLiteral("user")).toString(), m.value(QStringLiteral("msg")).toString(),
                       m.value(QStringLiteral("time")).toString(), DaLaBaServerClass::isBanListLine(m));
}

void DaLaBa::Refresh()
{
    DaLaBaServerClass* dlb = GlobalObject::dlbserver();
    if (!dlb)
        return;
    // An attempt still under way ends here with its own status, before the new one starts.
    if (dlb->state != QLatin1String("Success"))
        dlb->close();
    dlb->Connect();
    RefreshMessage();
}

// Both copies are emptied; if the client kept its lines, the next refresh would bring them back.
void DaLaBa::Clear()
{
    if (DaLaBaServerClass* dlb = GlobalObject::dlbserver())
        dlb->ClearMessage();
    m_txtMessages->clearLines();
}
