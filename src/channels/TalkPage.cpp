/*
 * Joins an input line, two buttons and a line list to one channel client. Typed text goes from the
 * send button or Enter to SendMessage, which may first give the client a ban, unban or list order
 * and then sends the whole text as chat. What comes back arrives as client signals, becomes HTML
 * and is added to the list through AddMessage; a received line takes its look from the subclass's
 * lineFor. A subclass has to call attach before anything connects, sends or closes, because the
 * client pointer is null until then.
 */
#include "channels/TalkPage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/Global.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "channels/ChannelLog.h"
#include "channels/TalkChannelClient.h"
#include "skins/SkinButton.h"

namespace {
// The text between the first and the second "|", or to the end; empty when nothing follows.
QString secondField(const QString& line)
{
    // "FengZD|Tom|x" gives "Tom"; "FengZD|" gives an empty name, which is still handed to the
    // client.
    return line.section(QLatin1Char('|'), 1, 1);
}
} // namespace

TalkPage::TalkPage(const QString& title, const Texts& texts, QWidget* parent)
    : SubPanel(title, parent)
    , m_texts(texts)
    , m_txtzdmessage(new QLineEdit(this))
    , m_buttonRow(new QHBoxLayout)
    , m_send(new SkinButton(QStringLiteral("MainButton"), QStringLiteral("发送消息"), this))
    , m_clear(new SkinButton(QStringLiteral("MainButton"), QStringLiteral("清空消息"), this))
    , m_txtMessages(new ChannelLog(this))
{
    titleLabel()->hide();  // the system panel shows the page's caption
    QFont font = this->font();
    font.setPixelSize(Size::GetHeight(26));
    setFont(font);
    for (SkinButton* b : {m_send, m_clear})
        b->setFixedSize(Size::GetHeight(100), Size::GetHeight(59));
    m_buttonRow->addWidget(m_send, 0, Qt::AlignLeft);
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(m_clear, 0, Qt::AlignRight);
    m_txtzdmessage->setMinimumHeight(Size::GetHeight(44));
    // The application's inputs are transparent; on this page nothing else would show the field.
    m_txtzdmessage->setStyleSheet(
        QStringLiteral("QLineEdit { background: #FFFFFF; color: #000000; border: 1px solid #666666; padding: 0 4px; }"));
    column()->addWidget(m_txtzdmessage);
    column()->addLayout(m_buttonRow);
    column()->addWidget(m_txtMessages, 1);
    // Keys go to the field while it has the focus, so the page sees Enter only through this
    // filter.
    m_txtzdmessage->installEventFilter(this);
    connect(m_send, &SkinButton::clicked, this, &TalkPage::SendMessage);
    connect(m_clear, &SkinButton::clicked, m_txtMessages, &ChannelLog::clearLines);
}

void TalkPage::attach(TalkChannelClient* client)
{
    m_client = client;
    connect(client, &TalkChannelClient::connectsuccess, this, [this] {
        AddMessage(QStringLiteral("<font color=\"#ff0000\">") + QString::fromUtf8(m_texts.connected)
                   + QStringLiteral("</font>"));
    });
    connect(client, &TalkChannelClient::connectreject, this, &TalkPage::OnConnectReject);
    connect(client, &TalkChannelClient::newmessage, this, &TalkPage::OnNewMessage);
}

QVBoxLayout* TalkPage::column() const
{
    // The cast is unchecked: it relies on the panel's layout being a QVBoxLayout.
    return static_cast<QVBoxLayout*>(layout());
}

QString TalkPage::shown(const QVariant& text)
{
    // Escaping comes last, so a "<" or "&" that outlives the tag removal shows as a character and
    // starts no markup.
    return Global::TakenWithoutTags(text.toString()).toHtmlEscaped();
}

void TalkPage::ConnectServer()
{
    m_client->Connect();
}

void TalkPage::SignedOut()
{
    m_client->close();
}

bool TalkPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtzdmessage && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            SendMessage();
    }
    return SubPanel::eventFilter(watched, event);
}

void TalkPage::SendMessage()
{
    // Checked before the text is read and cleared, so a line typed while offline stays in the
    // field for another try.
    if (!m_client->Connected()) {
        AddMessage(QStringLiteral("<font color=\"#ff0000\">") + QString::fromUtf8(m_texts.notConnected)
                   + QStringLiteral("</font>"));
        return;
    }
    // The prefixes must open the text and "FengList" must be all of it: with a space after it, it
    // is plain chat.
    const QString t = m_txtzdmessage->text();
    if (t.isEmpty())
        return;
    // The service decides who may give these orders; they also go out as chat.
    if (t.startsWith(QString::fromUtf8(m_texts.banPrefix)))
        m_client->FengZD(secondField(t));
    else if (t.startsWith(QString::fromUtf8(m_texts.unbanPrefix)))
        m_client->JieFengZD(secondField(t));
    else if (t == QLatin1String("FengList"))
        m_client->FengList();
    m_client->SendMessage(t);
    m_txtzdmessage->clear();
}

void TalkPage::AddMessage(const QString& html)
{
    m_txtMessages->addLine(html);
}

void TalkPage::OnNewMessage(const MessageEvent& event)
{
    AddMessage(lineFor(event.Message.toMap()));
}

void TalkPage::OnConnectReject(const MessageEvent& event)
{
    // A message without text gives an empty word and the general notice; a word that is none of
    // these adds no line.
    const QString word = event.Message.toString();
    if (word == QLatin1String("feng"))
        AddMessage(QString::fromUtf8(m_texts.feng));
    else if (word == QLatin1String("noip"))
        AddMessage(QString::fromUtf8(m_texts.noip));
    else if (word.isEmpty())
        AddMessage(QString::fromUtf8(m_texts.noReason));
}
