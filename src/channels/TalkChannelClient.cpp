/*
 * Common part of the talk channels: it connects with the user's key, posts text, sends ban orders
 * and turns the answers into alerts or chat lines. The order names and alert texts come from the
 * Orders given at construction, so one body of code serves channels that differ in wording. Chat
 * lines, whether from the service or made here, leave through AddMessage() as the newmessage
 * signal; nothing is stored.
 */
#include "channels/TalkChannelClient.h"

#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "platform/NetConnection.h"

TalkChannelClient::TalkChannelClient(const QString& path, const Texts& texts, const Orders& orders, QObject* parent)
    : ChannelClient(path, texts, parent)
    , m_orders(orders)
    , m_responder([this](const AmfValue& result) { OnPostResult(result); })
    , m_fengzdresponder([this](const AmfValue& result) {
        // Just a result of 1 is reported to the user; any other answer to a ban or unban order
        // passes silently.
        if (result.toInt() == 1)
            alert(QString::fromUtf8(m_orders.banned));
    })
    , m_jiefengzdresponder([this](const AmfValue& result) {
        if (result.toInt() == 1)
            alert(QString::fromUtf8(m_orders.unbanned));
    })
    , m_fenglistresponder([this](const AmfValue& list) { OnFengListResult(list); })
{
}

AmfValue TalkChannelClient::argAt(const AmfList& args, size_t i)
{
    // A call that arrives with too few arguments yields a default AmfValue instead of a read past
    // the end of the list.
    return i < args.size() ? args[i] : AmfValue();
}

void TalkChannelClient::connectTalk(const QString& host)
{
    connectTo(host, {AmfValue::string(AppConfig::current().loudspeakerKey), AmfValue::string(GlobalObject::UserKey()),
                     AmfValue::string(GlobalObject::IP())});
}

void TalkChannelClient::close()
{
    netConnection()->close();
}

void TalkChannelClient::statusChanged(const QString& word, const AmfValue& info)
{
    // These two outcomes are passed on as signals, a rejection together with its reason; other
    // status words are ignored here.
    if (word == QLatin1String("Success"))
        emit connectsuccess(MessageEvent(QStringLiteral("connectsuccess"), QVariant()));
    else if (word == QLatin1String("Rejected"))
        emit connectreject(MessageEvent(QStringLiteral("connectreject"), rejectionReason(info)));
}

void TalkChannelClient::SendMessage(const QString& text)
{
    // upOrAlert() decides whether the post goes out; on false the text is dropped, not kept for
    // later.
    if (!upOrAlert())
        return;
    netConnection()->call(postCall(), m_responder, {AmfValue::object({{"text", AmfValue::string(text)}})});
}

void TalkChannelClient::FengZD(const QString& target)
{
    netConnection()->call(QString::fromUtf8(m_orders.ban), m_fengzdresponder, {AmfValue::string(target)});
}

void TalkChannelClient::JieFengZD(const QString& target)
{
    netConnection()->call(QString::fromUtf8(m_orders.unban), m_jiefengzdresponder, {AmfValue::string(target)});
}

void TalkChannelClient::FengList()
{
    netConnection()->call(QStringLiteral("FengList"), m_fenglistresponder);
}

void TalkChannelClient::AddMessage(const QVariantMap& line)
{
    emit newmessage(MessageEvent(QStringLiteral("newmessage"), line));
}

void TalkChannelClient::addOwnLine(const QString& user, const QString& text)
{
    AddMessage({{"user", user}, {"text", text}});
}

void TalkChannelClient::pass(const AmfValue& record)
{
    // A record that is not an object has no named fields to show, so it is dropped.
    if (record.type() == AmfValue::Type::Object)
        AddMessage(record.toVariant().toMap());
}

void TalkChannelClient::OnPostResult(const AmfValue& result)
{
    // An empty text means that this result code has nothing to tell the user, and no line is
    // added.
    const QString text = postResultText(result.toInt());
    if (!text.isEmpty())
        addOwnLine(QStringLiteral("系统提示"), text);
}

void TalkChannelClient::OnFengListResult(const AmfValue& list)
{
    if (list.type() != AmfValue::Type::Array)
        return;
    // Entries may all refer to one long text: the list stops where its lines reach the cap.
    qsizetype left = MaxListText;
    for (const AmfValue& entry : listedEntries(list)) {
        if (left == 0)
            break;
        addOwnLine(QStringLiteral("封号："), listLine(entry.toString(), left));
    }
}

void TalkChannelClient::onclose(int code)
{
    // Codes other than 1 and 2 leave the connection as it is. For these two the user is told the
    // reason first, and then the connection is closed through closeByOrder(), not the plain
    // close() above.
    if (code != 1 && code != 2)
        return;
    alert(QString::fromUtf8(code == 1 ? m_orders.close1 : m_orders.close2));
    closeByOrder();
}
