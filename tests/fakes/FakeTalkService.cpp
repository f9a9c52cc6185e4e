/*
 * Plays two talk applications on one RTMP server: it answers connects and calls, and relays posted
 * lines to the sessions meant to see them. The constructor registers the connect policy and the
 * call handlers, and from then on the code runs inside the server's callbacks. Post handlers name
 * the sender through memberOf, while m_rooms keeps public and guild lines apart.
 */
#include "FakeTalkService.h"

#include "FakeRtmpServer.h"

namespace {
const QString Chat = QStringLiteral("chatserver");
const QString Guide = QStringLiteral("zhidaoserver");
constexpr auto argAt = &FakeRtmpServer::argAt;
} // namespace

FakeTalkService::FakeTalkService(FakeRtmpServer* server)
    : QObject(server)
    , m_server(server)
{
    server->setConnectPolicy([this](const FakeRtmpServer::Session& s) -> std::optional<AmfValue> {
        const auto refusal = m_refusals.constFind(s.app);
        if (refusal == m_refusals.constEnd())
            return std::nullopt;
        // A null refusal still rejects the connect, but with an empty object, so the client finds
        // no message in it.
        return refusal->isNull() ? AmfValue::object({}) : AmfValue::object({{"message", *refusal}});
    });
    install(Chat);
    install(Guide);
    // The guild room of the chat service.
    server->setAppCallHandler(Chat, "InGH", [this](int session, const AmfList&) {
        // A session without a guild gets 0 and no entry in m_rooms, so it goes on receiving public
        // lines.
        if (memberOf(session).guild.isEmpty())
            return std::optional<AmfValue>(AmfValue::integer(0));
        m_rooms.insert(session, 1);
        return std::optional<AmfValue>(AmfValue::integer(1));
    });
    server->setAppCallHandler(Chat, "GHPost", [this](int from, const AmfList& args) {
        const int code = m_postResults.value(Chat, 0);
        // Only code 0 relays; another code goes back to the sender and nobody sees the line.
        if (code == 0)
            for (int id : m_server->acceptedSessions(Chat))
                if (m_rooms.value(id) == 1 && memberOf(id).guild == memberOf(from).guild)
                    m_server->callClient(id, "onGHPost", {lineOf(Chat, from, argAt(args, 0))});
        return std::optional<AmfValue>(AmfValue::integer(code));
    });
    connect(server, &FakeRtmpServer::callReceived, this, [this](int session, const QString& name, const AmfList&) {
        // Leaving is noticed through the signal, as no handler is registered here for this call.
        // Removing a session that has no entry does nothing.
        if (name == QLatin1String("InGG"))
            m_rooms.remove(session);
    });
    connect(server, &FakeRtmpServer::sessionClosed, this, [this](int session) { m_rooms.remove(session); });
}

void FakeTalkService::install(const QString& app)
{
    m_server->setAppCallHandler(app, "Post", [this, app](int from, const AmfList& args) {
        const int code = m_postResults.value(app, 0);
        if (code == 0)
            for (int id : m_server->acceptedSessions(app))
                if (m_rooms.value(id) == 0)
                    m_server->callClient(id, "onposting", {lineOf(app, from, argAt(args, 0))});
        return std::optional<AmfValue>(AmfValue::integer(code));
    });
    const bool chat = app == Chat;
    for (const char* order : {"FengLTS", "JieFengLTS", "FengZD", "JieFengZD"}) {
        // Each application takes the two orders of its own suffix: for Chat, "FengLTS" gives true
        // == true and is registered, "FengZD" gives false == true and is skipped.
        if (QByteArray(order).endsWith("LTS") == chat)
            m_server->setAppCallHandler(app, order, [](int, const AmfList&) {
                return std::optional<AmfValue>(AmfValue::integer(1));
            });
    }
    // The list is read when the call arrives, so a later setBanList shows in the next answer.
    m_server->setAppCallHandler(app, "FengList", [this](int, const AmfList&) {
        AmfList entries;
        for (const QString& entry : std::as_const(m_banList))
            entries.push_back(AmfValue::string(entry));
        return std::optional<AmfValue>(AmfValue::array(entries));
    });
}

FakeTalkService::Member FakeTalkService::memberOf(int session) const
{
    const FakeRtmpServer::Session* s = m_server->session(session);
    // The user key is the second connect argument; an unknown session yields an empty key.
    const QString key = s ? argAt(s->connectArgs, 1).toString() : QString();
    if (m_members.contains(key))
        return m_members.value(key);
    if (m_directory)
        if (const std::optional<Member> known = m_directory(key))
            return *known;
    // With no entry in m_members or the directory, the key itself serves as the nick, with no
    // guild.
    return Member{key, 0, QString()};
}

AmfValue FakeTalkService::lineOf(const QString& app, int from, const AmfValue& post) const
{
    const Member sender = memberOf(from);
    AmfValue line = AmfValue::object({{"user", AmfValue::string(sender.nick)}, {"text", post.property("text")}});
    if (app == Guide)
        line.setProperty(QStringLiteral("zdy"), AmfValue::integer(sender.zdy));
    return line;
}
