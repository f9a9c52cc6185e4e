/*
 * Runs an HTTPS server on its own thread and reaches it from outside through onHost(), which waits
 * for the work to finish. That wait is what lets callers pass locals by reference and read them
 * afterwards. Only the time of the last call crosses threads without it, as an atomic.
 */
#include "RemoteHost.h"

#include <pthread.h>

#include "FakeHttpServer.h"
#include "TestCa.h"

namespace {

double seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

template <typename Act> void RemoteHost::onHost(Act act)
{
    // Never call this from the host's own thread: a blocking queued call to oneself deadlocks. The
    // thread must be running, or the call waits for good.
    QMetaObject::invokeMethod(m_server, act, Qt::BlockingQueuedConnection);
}

RemoteHost::RemoteHost(const TestCa& ca)
    : m_server(new FakeHttpServer)
{
    m_server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_server, &QObject::deleteLater);
    // Noted on the host's thread as the request comes in, not when the client hears back.
    QObject::connect(m_server, &FakeHttpServer::requestReceived, m_server, [this](const FakeRequest& request) {
        if (request.path == "/Service/Service.aspx")
            m_lastCall = Clock::now().time_since_epoch().count();
    }, Qt::DirectConnection);
    m_thread.start();
    bool listening = false;
    onHost([&] {
        // Asked on the host's thread, so the clock is that thread's and other threads can read it
        // later.
        pthread_getcpuclockid(pthread_self(), &m_clock);
        m_server->setKeepAlive(true);
        listening = m_server->start(ca.certFile(), ca.keyFile());
        m_hostAndPort = m_server->hostAndPort();
    });
    if (!listening)
        qFatal("the web host could not listen");
}

RemoteHost::~RemoteHost()
{
    m_thread.quit();
    m_thread.wait();
}

void RemoteHost::serve(const QByteArray& picture, const QByteArray& contentType)
{
    onHost([&] {
        // The handler is swapped between requests on the host's thread and holds its own copies.
        m_server->setHandler([picture, contentType](const FakeRequest& request) {
            return request.path.startsWith("/Game/Images/avatar/") ? FakeReply{200, picture, contentType}
                                                                  : FakeReply{200, ""};
        });
    });
}

int RemoteHost::connectionsAccepted()
{
    int connections = 0;
    onHost([&] { connections = m_server->connectionsAccepted(); });
    return connections;
}

std::optional<RemoteHost::Clock::time_point> RemoteHost::lastCall() const
{
    // Loaded once, so the test for 0 and the result use the same value.
    const Clock::rep ticks = m_lastCall;
    if (ticks == 0)
        return std::nullopt;
    return Clock::time_point(Clock::duration(ticks));
}

double RemoteHost::cpuSeconds() const
{
    // This is the thread's total so far; a run's share is the difference of two readings.
    return seconds(m_clock);
}
