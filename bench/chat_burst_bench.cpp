// A burst of public chat arriving at a room screen over a real loopback socket from the fake room
// server, in one run:
// - the longest stretch the event loop is kept from turning while 10,000 frames arrive at once,
//   from the write until the log shows the last line, against the same for 100 frames (target:
//   at most 2), and
// - the time per line shown against bare zlib inflate + JSON parse of the same frames
//   (target: at most 3).
// Each measurement is repeated; medians are compared. Exits non-zero on a missed target.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <zlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QThread>
#include <QTimer>

#include "RoomTestKit.h"
#include "room/ChatLogView.h"
#include "room/RoomControls.h"

using namespace RoomTestKit;

namespace {

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

struct Burst {
    QList<QByteArray> frames;
    QByteArray bytes;
};

Burst burstOf(int count, int from)
{
    Burst burst;
    for (int i = 0; i < count; ++i) {
        burst.frames << FakeRoomServer::frame("PUBLICMESSAGE", chatLine(from + i));
        burst.bytes += burst.frames.back();
    }
    return burst;
}

struct Outcome {
    double longestStallMs = 0;
    double perLineUs = 0;
};

// Quits `loop` once the log's view paints after every line has arrived: a burst has arrived when
// the player sees its last line, in a small burst as in a large one.
class ShownFilter : public QObject {
public:
    ShownFilter(QEventLoop& loop, const bool& allArrived) : m_loop(loop), m_allArrived(allArrived) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_allArrived)
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        return false;
    }

private:
    QEventLoop& m_loop;
    const bool& m_allArrived;
};

// Sends `burst` in one write and turns the event loop until its last line is shown in the public
// log, stamping every turn of the loop with a zero timer.
Outcome deliver(Screen& screen, const Burst& burst)
{
    RoomLog* log = screen.room->publicLog();
    log->clear();
    // The screen shows the emptied log before the clock starts: the burst is what is measured,
    // not the last run's lines leaving.
    QCoreApplication::processEvents();
    const qsizetype expected = burst.frames.size();
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    // Counted as they come: the log itself keeps only its newest lines.
    qsizetype arrived = 0;
    bool allArrived = false;
    const auto conn = QObject::connect(log, &RoomLog::lineAdded, [&] { allArrived = ++arrived >= expected; });
    ShownFilter shown(loop, allArrived);
    QWidget* viewport = screen.room->controls().txtpmessage->viewport();
    viewport->installEventFilter(&shown);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(60000);
    clock.start();
    ticker.start();
    // The server writes from its own thread, as a remote server would.
    FakeRoomServer* server = screen.server.get();
    QMetaObject::invokeMethod(server, [server, &burst] { server->sendRaw(burst.bytes); }, Qt::QueuedConnection);
    loop.exec();
    const qint64 took = clock.nsecsElapsed();
    // The stretch that ended with the last line counts as well.
    longest = std::max(longest, took - last);
    QObject::disconnect(conn);
    viewport->removeEventFilter(&shown);
    ticker.stop();
    if (arrived < expected)
        std::fprintf(stderr, "only %lld of %lld lines arrived\n", static_cast<long long>(arrived),
                     static_cast<long long>(expected));
    // The screen settles (paints) before the next run.
    QCoreApplication::processEvents();
    return {longest / 1e6, took / 1e3 / expected};
}

// Bare zlib inflate and JSON parse of the same frames, per frame.
double bareUs(const Burst& burst)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<unsigned char> out(1 << 16);
    qsizetype parsed = 0;
    for (const QByteArray& frame : burst.frames) {
        const QByteArray body = frame.mid(5, frame.size() - 6);
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(body.constData()), body.size()) != Z_OK)
            continue;
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(out.data()), size));
        parsed += doc.isObject() ? 1 : 0;
    }
    const double us = clock.nsecsElapsed() / 1e3 / burst.frames.size();
    if (parsed != burst.frames.size())
        std::fprintf(stderr, "bare parse failed\n");
    return us;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Screen screen;
    if (!screen.open()) {
        std::fprintf(stderr, "the fake room server could not listen\n");
        return 2;
    }
    screen.room->resize(640, 960);
    if (!screen.enter(snapshot(QJsonArray{seat(20001, 1), seat(viewerId, 0)}))) {
        std::fprintf(stderr, "the room was not entered\n");
        return 2;
    }
    screen.room->show();
    // From here on the server lives in a thread of its own.
    QThread serverThread;
    screen.server->moveToThread(&serverThread);
    serverThread.start();

    constexpr int runs = 5;
    constexpr int small = 100;
    constexpr int large = 10000;
    const Burst smallBurst = burstOf(small, 0);
    const Burst largeBurst = burstOf(large, small);
    // Warm up fonts, caches and the socket.
    deliver(screen, smallBurst);
    deliver(screen, smallBurst);

    std::vector<double> smallStall, largeStall, perLine, bare, stallRatio, lineRatio;
    for (int run = 0; run < runs; ++run) {
        const Outcome s = deliver(screen, smallBurst);
        const Outcome l = deliver(screen, largeBurst);
        const double b = bareUs(largeBurst);
        smallStall.push_back(s.longestStallMs);
        largeStall.push_back(l.longestStallMs);
        perLine.push_back(l.perLineUs);
        bare.push_back(b);
        stallRatio.push_back(l.longestStallMs / s.longestStallMs);
        lineRatio.push_back(l.perLineUs / b);
    }
    const double stall = median(stallRatio);
    const double line = median(lineRatio);
    std::printf("longest stall, %d frames at once: %.2f ms\n", small, median(smallStall));
    std::printf("longest stall, %d frames at once: %.2f ms\n", large, median(largeStall));
    std::printf("stall ratio: %.2f (target <= 2)\n", stall);
    std::printf("per line shown: %.1f us; bare inflate + JSON parse: %.1f us\n", median(perLine), median(bare));
    std::printf("per-line ratio: %.2f (target <= 3)\n", line);
    QMetaObject::invokeMethod(
        screen.server.get(), [&] { screen.server->moveToThread(app.thread()); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    screen.close();
    return stall <= 2.0 && line <= 3.0 ? 0 : 1;
}
