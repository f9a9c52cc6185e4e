/*
 * Answers web-service calls from a list of replies on a server thread, while the client's thread
 * replaces that list under m_lock. The server is set up before its thread starts, and
 * serveTheClient() then points the client at it.
 */
#include "ReplyHost.h"

#include "FakeHttpServer.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"

ReplyHost::ReplyHost()
    : m_server(new FakeHttpServer)
{
    if (!m_ca.ok())
        qFatal("no test CA for the web service");
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    m_server->setKeepAlive(true);
    m_server->setHandler([this](const FakeRequest& request) {
        if (request.path != "/Service/Service.aspx")
            return FakeReply{404, "not found"};
        // A number that cannot be parsed reads as 0 and gets the first reply.
        return FakeReply{200, reply(request.query("n").toLongLong())};
    });
    m_thread.start();
    bool listening = false;
    QMetaObject::invokeMethod(
        m_server, [&] { listening = m_server->start(m_ca.certFile(), m_ca.keyFile()); }, Qt::BlockingQueuedConnection);
    if (!listening)
        qFatal("the web service could not listen");
    m_hostAndPort = m_server->hostAndPort();
}

ReplyHost::~ReplyHost()
{
    // The thread has to end before the members go, since the handler uses the lock and the
    // replies.
    m_thread.quit();
    m_thread.wait();
}

void ReplyHost::serveTheClient()
{
    AppConfig config = AppConfig::current();
    config.webHost = m_hostAndPort;
    config.extraCaFile = m_ca.caFile();
    AppConfig::setCurrent(config);
    GlobalObject::setWebHost(m_hostAndPort);
    // The service's address and CA are taken when the web-service client starts.
    Global::tearDown();
}

void ReplyHost::setReplies(const QByteArrayList& replies)
{
    std::lock_guard guard(m_lock);
    m_replies = replies;
}

QByteArray ReplyHost::reply(qsizetype index)
{
    std::lock_guard guard(m_lock);
    // An index outside the list gives an empty reply.
    return m_replies.value(index);
}
