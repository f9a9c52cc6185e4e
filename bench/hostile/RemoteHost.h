#pragma once

#include <atomic>
#include <chrono>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QThread>
#include <ctime>

class FakeHttpServer;
class TestCa;

// A web host over HTTPS with kept connections, on a thread of its own as a remote host would be:
// it serves one picture for every avatar address and an empty reply to every web-service call,
// notes when the latest call came, and counts its own CPU apart from the client's.
class RemoteHost {
public:
    using Clock = std::chrono::steady_clock;

    explicit RemoteHost(const TestCa& ca);
    ~RemoteHost();
    RemoteHost(const RemoteHost&) = delete;
    RemoteHost& operator=(const RemoteHost&) = delete;

    QString hostAndPort() const { return m_hostAndPort; }
    void serve(const QByteArray& picture, const QByteArray& contentType);
    int connectionsAccepted();
    // When the latest web-service call reached the host, if one has.
    std::optional<Clock::time_point> lastCall() const;
    double cpuSeconds() const;

private:
    template <typename Act> void onHost(Act act);

    QThread m_thread;
    FakeHttpServer* m_server;
    clockid_t m_clock{};
    QString m_hostAndPort;
    std::atomic<Clock::rep> m_lastCall{0};  // ticks since the clock's epoch; 0 before any call
};
