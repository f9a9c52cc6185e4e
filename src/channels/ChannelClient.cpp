/*
 * Carries the connection handling of a channel: one NetConnection, the last state as a word and
 * the texts that explain it. setServiceCalls comes before connectTo, which hands the names and the
 * dispatch function to the connection. Every status lands in OnConnect, which ends the pending
 * attempt, stores the word and calls statusChanged. upOrAlert tells a caller whether the
 * connection is up and otherwise shows the reason.
 */
#include "channels/ChannelClient.h"

#include <QTime>

#include "app/Global.h"
#include "platform/Clock.h"
#include "platform/NetConnection.h"
#include "platform/ShownText.h"

ChannelClient::ChannelClient(const QString& path, const Texts& texts, QObject* parent)
    : QObject(parent)
    , m_connection(new NetConnection(this))
    , m_path(path)
    , m_texts(texts)
{
    connect(m_connection, &NetConnection::netStatus, this, &ChannelClient::OnConnect);
}

void ChannelClient::alert(const QString& message)
{
    const qint64 now = Clock::elapsedMs();
    // Every text shown within the box's time counts, not only the last one: a service that
    // takes turns between two calls that alert would otherwise open a box for each.
    m_alertsShown.removeIf([now](const auto& shown) { return now - shown.value() >= AlertShownMs; });
    // A repeat does not renew the stored time, so the text can show again once AlertShownMs have
    // passed since it was last shown.
    if (m_alertsShown.contains(message))
        return;
    m_alertsShown.insert(message, now);
    if (m_alert)
        m_alert(message);
    else
        Global::alert(message);
}

QString ChannelClient::timeText()
{
    const QTime t = Clock::timeOfDay();
    // The parts are not padded: five minutes and three seconds past nine reads "9:5:3".
    return QStringLiteral("%1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
}

int ChannelClient::waitSeconds(int code, int pace)
{
    // Code 2500 with pace 5 gives 3, and code 999 still gives the full 5. A code of 7000 gives -2,
    // so callers must expect zero and negative results.
    return pace - code / 1000;  // integer division cuts towards zero
}

QString ChannelClient::rejectionReason(const AmfValue& info)
{
    const AmfValue application = info.property(QStringLiteral("application"));
    // A null text means that no reason was given: `application` is not an object, or its message
    // is missing.
    if (application.type() != AmfValue::Type::Object)
        return QString();
    const AmfValue reason = application.property(QStringLiteral("message"));
    return reason.isUndefined() || reason.isNull() ? QString() : reason.toString();
}

QString ChannelClient::listLine(const QString& line, qsizetype& left)
{
    const QStringView kept = ShownText::leftWhole(line, left);
    // `left` is a budget shared by successive calls. With 10 left, a line of 6 leaves 4; the next
    // line of 6 is cut and sets it to 0, so no shorter line can follow a cut one.
    left = kept.size() < line.size() ? 0 : left - kept.size();
    return kept.toString();
}

std::span<const AmfValue> ChannelClient::listedEntries(const AmfValue& list)
{
    const std::span<const AmfValue> entries(list.items());
    // Keeps the end of the list and skips the surplus at its front. The span owns nothing, so
    // `list` must stay alive while it is used.
    return entries.last(std::min<size_t>(entries.size(), MaxListLines));
}

void ChannelClient::setServiceCalls(const QStringList& names, Dispatch dispatch)
{
    m_calls = names;
    m_dispatch = std::move(dispatch);
}

void ChannelClient::connectTo(const QString& host, const AmfList& arguments)
{
    // m_iscon means an attempt is waiting for its status; until one arrives, further calls are
    // ignored.
    if (m_iscon || host.isEmpty())
        return;
    m_connection->setClient({m_calls, m_dispatch});
    // Host and path are joined as they are, so the path must bring its own slash.
    m_server = QStringLiteral("rtmp://") + host + m_path;
    // A live connection first ends with its own "Closed"; the flag then covers the new attempt,
    // whose status never comes synchronously.
    m_connection->connect(m_server, arguments);
    m_iscon = true;
}

void ChannelClient::closeByOrder()
{
    // Set before close(), so it already holds if the "Closed" status arrives inside that call.
    m_zhudongclose = true;
    m_connection->close();
}

bool ChannelClient::Connected() const
{
    return m_connection->connected();
}

QString ChannelClient::GetResult() const
{
    if (state == QLatin1String("Closed"))
        return QString::fromUtf8(m_texts.closed);
    if (state == QLatin1String("Rejected"))
        return QString::fromUtf8(m_texts.rejected);
    if (state == QLatin1String("Failed"))
        return QString::fromUtf8(m_texts.failed);
    // Any other state, "Success" included, gives this text.
    return QString::fromUtf8(m_texts.notYet);
}

bool ChannelClient::upOrAlert()
{
    if (Connected())
        return true;
    alert(QStringLiteral("由于") + GetResult() + QString::fromUtf8(m_texts.sendTail));
    return false;
}

void ChannelClient::OnConnect(const AmfValue& info)
{
    // Cleared before the code is examined, so even a status that is ignored below allows a new
    // attempt.
    m_iscon = false;
    const QString code = info.property(QStringLiteral("code")).toString();
    static const QLatin1String prefix("NetConnection.Connect.");
    if (!code.startsWith(prefix))
        return;
    // "NetConnection.Connect.Closed" leaves "Closed".
    const QString word = code.mid(prefix.size());
    if (word != QLatin1String("Success") && word != QLatin1String("Rejected") && word != QLatin1String("Failed")
        && word != QLatin1String("Closed"))
        return;  // any other code changes nothing
    state = word;
    // Called last, so a handler finds the new state in GetResult and may call connectTo again at
    // once.
    statusChanged(word, info);
}
