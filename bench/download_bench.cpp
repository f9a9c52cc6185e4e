// Downloads under a flood of seat lists: room frames whose seat lists name 18 new players each
// go through a room screen's connection, the dispatcher and the seats, whose web host is a fake
// over HTTPS with kept connections, on a thread of its own as a remote host would be. Right after
// the frames are taken, a web-service call goes out. For 64 KB and 1 MB of frames (the frames'
// JSON) the program prints
// - the avatars the frames name, the downloads the host saw and the connections it accepted;
// - the client's CPU time (every thread but the host's) from the frames until every seat shows
//   its picture;
// - the event loop's longest stall from when the frames are handed over until every seat shows
//   its picture: the longest gap between two turns of the loop, what a click would have waited
//   (target: at most 100 ms);
// - the delay from the web-service call until the host has it (target: at most 1 s);
// - how long after the call every seat shows the picture of the player who sits there now (or
//   the default one when it failed), at most 120 s.
// Arguments: "64k", "1m" or both (the default). Exits non-zero when a call is late or the loop
// stalls too long.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

#include <pthread.h>

#include <QApplication>
#include <QThread>

#include "FakeHttpServer.h"
#include "LoopWatch.h"
#include "RoomTestKit.h"
#include "TableAvatars.h"
#include "TestCa.h"
#include "platform/UrlLoader.h"
#include "room/RoomConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SeatsPerList = 18;
constexpr double DelayTarget = 1.0;
constexpr double StallTarget = 0.1;
constexpr auto Longest = std::chrono::seconds(120);

// Seat lists of 18 players never seen before, as frames, to about `bytes` of JSON.
struct SeatLists {
    QByteArray wire;
    qsizetype jsonBytes = 0;
    int avatars = 0;
};

SeatLists seatLists(qsizetype bytes)
{
    SeatLists lists;
    for (int player = 30000; lists.jsonBytes < bytes;) {
        QJsonArray users;
        for (int position = 1; position <= SeatsPerList; ++position)
            users.append(RoomTestKit::seat(player++, position));
        const QJsonObject message{{"command", "USERLEFT"}, {"index", 0}, {"data", QJsonObject{{"RoomUsers", users}}}};
        const QByteArray json = QJsonDocument(message).toJson(QJsonDocument::Compact);
        lists.wire += FakeRoomServer::frameOfText(json);
        lists.jsonBytes += json.size();
        lists.avatars += SeatsPerList;
    }
    return lists;
}

// What the web host saw, written on its thread.
struct HostLog {
    std::atomic<int> avatars{0};
    std::atomic<long long> serviceNs{0};
};

long long now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

double seconds(long long ns) { return double(ns) / 1e9; }

double cpuSeconds(clockid_t clock)
{
    timespec spent{};
    clock_gettime(clock, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

// One size: a fresh room screen, the frames fed, the call made, the host watched.
bool run(const char* label, qsizetype bytes, const TestCa& ca)
{
    QThread hostThread;
    auto* host = new FakeHttpServer;
    host->moveToThread(&hostThread);
    QObject::connect(&hostThread, &QThread::finished, host, &QObject::deleteLater);
    HostLog log;
    const QByteArray png = TableAvatars::ordinaryPng();
    host->setKeepAlive(true);
    host->setHandler([png](const FakeRequest& r) {
        return r.path.startsWith("/Game/Images/avatar/") ? FakeReply{200, png, "image/png"} : FakeReply{200, ""};
    });
    QObject::connect(host, &FakeHttpServer::requestReceived, host, [&log](const FakeRequest& r) {
        if (r.path.startsWith("/Game/Images/avatar/"))
            ++log.avatars;
        else if (r.path == "/Service/Service.aspx" && log.serviceNs == 0) {
            log.serviceNs = now();
        }
    }, Qt::DirectConnection);
    hostThread.start();
    bool listening = false;
    clockid_t hostClock{};
    QMetaObject::invokeMethod(host, [&] {
        pthread_getcpuclockid(pthread_self(), &hostClock);
        listening = host->start(ca.certFile(), ca.keyFile());
    }, Qt::BlockingQueuedConnection);
    // The client's CPU: the process's, less the host thread's.
    const auto clientCpu = [hostClock] { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuSeconds(hostClock); };
    if (!listening)
        qFatal("the web host could not listen");

    RoomTestKit::Screen screen;
    if (!screen.open())
        qFatal("the fake room server could not listen");
    AppConfig config = AppConfig::current();
    config.webHost = host->hostAndPort();
    config.extraCaFile = ca.caFile();
    AppConfig::setCurrent(config);
    GlobalObject::setWebHost(config.webHost);
    UrlLoader::setExtraCaFile(ca.caFile());
    screen.room->resize(640, 960);
    screen.room->operations().PlaySound = [](const QString&) {};
    screen.room->operations().ShowMoon = [] {};
    if (!screen.enter(RoomTestKit::snapshot(QJsonArray{RoomTestKit::seat(RoomTestKit::viewerId, 0)})))
        qFatal("the room was not entered");
    screen.room->show();
    QCoreApplication::processEvents();

    const SeatLists lists = seatLists(bytes);
    RoomConnection* link = screen.room->oSocket();
    LoopWatch watch;
    const double cpuBefore = clientCpu();
    watch.start();
    link->receive(lists.wire);
    watch.fed();
    while (link->slicePending())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // The lobby's call, as the request helper makes it.
    UrlLoader call;
    const long long asked = now();
    call.load(QStringLiteral("https://%1/Service/Service.aspx?api_key=K&method=GetLobby").arg(host->hostAndPort()));
    const auto deadline = Clock::now() + Longest;
    bool settled = false;
    while (!settled && Clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        settled = log.serviceNs != 0 && TableAvatars::seatsSettled(*screen.room);
    }
    const long long shownAfter = now() - asked;
    const double stall = watch.stop();
    const double cpu = clientCpu() - cpuBefore;
    int connections = 0;
    QMetaObject::invokeMethod(host, [&] { connections = host->connectionsAccepted(); }, Qt::BlockingQueuedConnection);
    const bool served = log.serviceNs != 0;
    const double delay = served ? seconds(log.serviceNs - asked) : seconds(now() - asked);
    const bool met = served && delay <= DelayTarget && stall <= StallTarget;
    std::printf("%-6s %9lld %8d %10d %12d %8.2f s %9.0f ms %11s%.2f s %s%9.1f s  %s\n", label,
                static_cast<long long>(lists.jsonBytes), lists.avatars, log.avatars.load(), connections, cpu, stall * 1000,
                served ? "" : "> ", delay, settled ? "" : "> ", seconds(shownAfter),
                met ? "ok" : stall > StallTarget ? "MISS: stalled" : "MISS: call late");
    std::fflush(stdout);
    screen.close();
    hostThread.quit();
    hostThread.wait();
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the client logs about refused pictures would bury the results.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    QStringList sizes = app.arguments().mid(1);
    if (sizes.isEmpty())
        sizes = {"64k", "1m"};
    TestCa ca;
    if (!ca.ok())
        qFatal("no test CA");
    std::printf("%-6s %9s %8s %10s %12s %10s %12s %13s %11s\n", "frames", "bytes", "avatars", "downloads",
                "connections", "client CPU", "stall", "call delay", "seats shown");
    std::printf("%-6s %9s %8s %10s %12s %10s %12s %13s %11s\n", "target", "", "", "", "", "", "<= 100 ms", "<= 1 s", "");
    int missed = 0;
    for (const QString& size : sizes)
        missed += run(qPrintable(size), size == "1m" ? 1024 * 1024 : 64 * 1024, ca) ? 0 : 1;
    return missed == 0 ? 0 : 1;
}
