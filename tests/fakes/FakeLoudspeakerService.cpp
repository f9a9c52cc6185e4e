/*
 * Installs answers for two calls on the server it is given, and listens to that server's
 * callReceived signal for two more that it passes on without answering. Both paths look up their
 * targets among the accepted sessions at the moment of the call, so no list of users is kept here
 * that could go stale. Users are told apart by what they passed to connect: argument 3 is matched
 * as the user id, and argument 4 goes out as the sender's nick.
 */
#include "FakeLoudspeakerService.h"

#include "FakeRtmpServer.h"

namespace {
const QString App = QStringLiteral("dalabaserver");
constexpr auto argAt = &FakeRtmpServer::argAt;
} // namespace

FakeLoudspeakerService::FakeLoudspeakerService(FakeRtmpServer* server)
    : QObject(server)
    , m_server(server)
{
    server->setCallHandler("Post", [this](int, const AmfList& args) {
        const AmfValue post = argAt(args, 0);
        const AmfValue line = AmfValue::object({{"user", post.property("user")},
                                                {"text", post.property("text")},
                                                {"type", post.property("type")}});
        // The poster gets its own post back too, ahead of the result, because the server sends the
        // handler's return value after this loop.
        for (int id : everyone())
            m_server->callClient(id, "onposting", {line});
        return std::optional<AmfValue>(AmfValue::integer(0));
    });
    server->setCallHandler("SiLiao", [this](int from, const AmfList& args) {
        const FakeRtmpServer::Session* sender = m_server->session(from);
        const int receiver = argAt(args, 0).toInt();
        const AmfValue message = AmfValue::object(
            {{"senduserid", sender ? argAt(sender->connectArgs, 3) : AmfValue::integer(0)},
             {"receiveuserid", AmfValue::integer(receiver)},
             {"sendnick", sender ? argAt(sender->connectArgs, 4) : AmfValue::string(QString())},
             {"text", argAt(args, 1)}});
        for (int id : sessionsOf(receiver))
            m_server->callClient(id, "onchat", {message});
        return std::optional<AmfValue>(AmfValue::integer(0));
    });
    connect(server, &FakeRtmpServer::callReceived, this, &FakeLoudspeakerService::onCall);
}

QList<int> FakeLoudspeakerService::everyone() const { return m_server->acceptedSessions(App); }

QList<int> FakeLoudspeakerService::sessionsOf(int userId) const
{
    // A user connected twice gives two ids, and an unknown user gives an empty list, so nothing is
    // sent.
    QList<int> ids;
    for (int id : everyone())
        if (argAt(m_server->session(id)->connectArgs, 3).toInt() == userId)
            ids << id;
    return ids;
}

void FakeLoudspeakerService::onCall(int session, const QString& name, const AmfList& args)
{
    if (name == QLatin1String("ShangXian")) {
        for (int id : everyone())
            if (id != session)
                m_server->callClient(id, "OnShangXian", {argAt(args, 0), argAt(args, 1)});
    } else if (name == QLatin1String("YaoQing")) {
        for (int id : sessionsOf(argAt(args, 1).toInt()))
            m_server->callClient(id, "OnYaoQing", {argAt(args, 0), argAt(args, 2)});
    }
}
