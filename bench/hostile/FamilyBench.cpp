#include "FamilyBench.h"

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "AppTestKit.h"
#include "HeapCounter.h"
#include "LoopWatch.h"

namespace FamilyBench {

namespace {

// Growth is measured between 256 KB and 4 MB, where the work dominates: at 64 KB some families
// take a millisecond or two, and what they cost per byte there says more about the caches than
// about the family. The other figures are taken at 1 MB.
constexpr qsizetype WarmUp = 64 * 1024;
constexpr qsizetype Small = 256 * 1024;
constexpr qsizetype Middle = 1024 * 1024;
constexpr qsizetype Large = 4 * 1024 * 1024;
// Runs of a size repeat until they add up to MinSeconds, within these counts; the medians are
// taken.
constexpr int SmallRuns[] = {5, 1001};
constexpr int LargeRuns[] = {3, 101};
constexpr int MiddleRuns = 3;
constexpr int BareRuns = 5;
constexpr double MinSeconds = 1;
constexpr int CapSeconds = 10;
constexpr double LinearTarget = 1.3;
constexpr double BareTarget = 20;
constexpr double BareFloorSeconds = 0.3;
constexpr double HeapTarget = 50;     // MB per MB
constexpr double StallTarget = 0.1;   // seconds
constexpr double MarkerTarget = 1;    // seconds
constexpr double MarkerWaitSeconds = 5;
// A family that runs away with memory is stopped by the system before the machine is.
constexpr rlim_t MemoryCap = rlim_t(4) << 30;

double seconds(HostileCase::Clock::time_point since)
{
    return std::chrono::duration<double>(HostileCase::Clock::now() - since).count();
}

void say(const char* format, auto... values)
{
    std::printf(format, values...);
    std::printf("\n");
    std::fflush(stdout);
}

// Runs of one size, repeated until they add up to MinSeconds within `runs`.
void timedRuns(HostileCase& measured, const int (&runs)[2])
{
    double total = 0;
    for (int run = 0; run < runs[1] && (run < runs[0] || total < MinSeconds); ++run) {
        const auto start = HostileCase::Clock::now();
        measured.feed();
        const double took = seconds(start);
        total += took;
        say("run %.6f", took);
        measured.reset();
    }
}

// Waits for the marker's handler after a feed that started at `start`: the delay, or a negative
// number when it did not run within MarkerWaitSeconds (well within the cap of a run, so that the
// family's process is not stopped while it waits).
double markerDelay(const HostileCase& measured, HostileCase::Clock::time_point start)
{
    const auto handled = [&] {
        const std::optional<HostileCase::Clock::time_point> at = measured.markerHandled();
        return at && *at >= start;
    };
    while (!handled() && seconds(start) < MarkerWaitSeconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return handled() ? std::chrono::duration<double>(*measured.markerHandled() - start).count() : -1;
}

} // namespace

int measure(const Family& family)
{
    const rlimit memory{MemoryCap, MemoryCap};
    setrlimit(RLIMIT_DATA, &memory);
    // A bench that is stopped takes its family's process with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the client logs about refused input would bury the results.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    int argc = 1;
    char name[] = "hostile_input_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTemporaryDir settings;
    AppTestKit::useDataDir(settings.path());
    const std::unique_ptr<HostileCase> measured = family.make();
    // Warm up fonts, pictures and caches.
    measured->build(WarmUp);
    measured->feed();
    measured->reset();
    say("%s", "ready");

    say("phase small %lld", static_cast<long long>(measured->build(Small)));
    timedRuns(*measured, SmallRuns);

    // At 1 MB, the size at which a flood's figures are given: time, heap, the event loop's
    // longest stall and the marker that follows the flood.
    say("phase middle %lld", static_cast<long long>(measured->build(Middle)));
    const bool marked = measured->addMarker();
    LoopWatch watch;
    for (int run = 0; run < MiddleRuns; ++run) {
        HeapCounter::startPeak();
        watch.start();
        const auto start = HostileCase::Clock::now();
        measured->feed();
        const double took = seconds(start);
        watch.fed();
        say("run %.6f %lld", took, static_cast<long long>(HeapCounter::peakGrowth()));
        if (marked)
            say("marker %.6f", markerDelay(*measured, start));
        say("stall %.6f", watch.stop());
        measured->reset();
    }

    say("phase large %lld", static_cast<long long>(measured->build(Large)));
    timedRuns(*measured, LargeRuns);

    // Last, since the bare reader of some families is itself slower than linear and is stopped.
    measured->build(Middle);
    say("%s", "phase bare");
    for (int run = 0; run < BareRuns; ++run) {
        const auto start = HostileCase::Clock::now();
        const bool parsed = measured->bare();
        say("bare %.6f", seconds(start));
        if (!parsed && run == 0)
            say("%s", "refused");
    }
    say("%s", "done");
    return 0;
}

namespace {

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

enum class Phase { Starting, Small, Middle, Large, Bare, Done };

struct Outcome {
    Phase phase = Phase::Starting;  // the last one begun
    std::vector<double> small, middle, large, peak, stall, marker, bare;
    double smallBytes = 0;
    double middleBytes = 0;
    double largeBytes = 0;
    double cap = CapSeconds;  // the longest a run of the present phase may take before it is stopped
    bool stopped = false;
    bool refused = false;  // the readers refuse the input, as the client does
    QString failure;

    // What the runs at 256 KB allow a linear family at `bytes`, or the plain cap if more.
    double linearCap(double bytes) const
    {
        return std::max<double>(CapSeconds, LinearTarget * median(small) / smallBytes * bytes);
    }
};

void read(Outcome& o, const QByteArray& line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    const QByteArray& what = words.value(0);
    const double value = words.value(1).toDouble();
    if (what == "phase") {
        const QByteArray& which = words.value(1);
        const double bytes = words.value(2).toDouble();
        if (which == "small") {
            o.phase = Phase::Small;
            o.smallBytes = bytes;
        } else if (which == "middle") {
            o.phase = Phase::Middle;
            o.middleBytes = bytes;
            o.cap = o.linearCap(bytes);
        } else if (which == "large") {
            o.phase = Phase::Large;
            o.largeBytes = bytes;
            o.cap = o.linearCap(bytes);
        } else if (which == "bare") {
            o.phase = Phase::Bare;
            o.cap = o.linearCap(o.middleBytes);
        }
    } else if (what == "run") {
        if (o.phase == Phase::Small)
            o.small.push_back(value);
        else if (o.phase == Phase::Large)
            o.large.push_back(value);
        else if (o.phase == Phase::Middle) {
            o.middle.push_back(value);
            o.peak.push_back(words.value(2).toDouble());
        }
    } else if (what == "marker") {
        o.marker.push_back(value);
    } else if (what == "stall") {
        o.stall.push_back(value);
    } else if (what == "bare") {
        o.bare.push_back(value);
    } else if (what == "refused") {
        o.refused = true;
    } else if (what == "done") {
        o.phase = Phase::Done;
    }
}

// Runs the family's process, stopping it when a run outlasts the cap of its phase.
Outcome measured(const Family& family)
{
    Outcome outcome;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--family"), family.name});
    if (!child.waitForStarted()) {
        outcome.failure = QStringLiteral("did not start");
        return outcome;
    }
    for (;;) {
        const bool more = child.waitForReadyRead(int(outcome.cap * 1000));
        while (child.canReadLine())
            read(outcome, child.readLine());
        if (more)
            continue;
        if (child.state() != QProcess::NotRunning) {
            outcome.stopped = true;
            child.kill();
        }
        break;
    }
    child.waitForFinished();
    while (child.canReadLine())
        read(outcome, child.readLine());
    if (!outcome.stopped && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0))
        outcome.failure = QStringLiteral("ended with a crash or exit code %1").arg(child.exitCode());
    return outcome;
}

QString duration(double s)
{
    return s >= 1 ? QString::number(s, 'f', 2) + " s" : QString::number(s * 1000, 'f', 1) + " ms";
}

const char* const RowFormat = "%-24s %9s %9s %9s %9s %9s %7s %9s %9s  %s\n";

// One row of the table; true when every target is met.
bool report(const Family& family, const Outcome& o)
{
    QString smallTime = "-", middleTime = "-", largeTime = "-", linear = "-", bare = "-", heap = "-", stall = "-",
            marker = "-";
    QStringList missed;
    const auto unfinished = [&](Phase phase, const QString& size) {
        if (o.phase == phase && o.stopped)
            missed << QStringLiteral("a %1 run was stopped").arg(size);
        else if (o.phase == phase && !o.failure.isEmpty())
            missed << QStringLiteral("%1: %2").arg(size, o.failure);
    };
    unfinished(Phase::Starting, "warm-up");
    unfinished(Phase::Small, "256 KB");
    unfinished(Phase::Middle, "1 MB");
    unfinished(Phase::Large, "4 MB");
    // A bare reader that is stopped only bounds the baseline (below); one that crashes is a miss.
    if (o.phase == Phase::Bare && !o.stopped && !o.failure.isEmpty())
        missed << "bare: " + o.failure;
    const bool smallDone = o.phase > Phase::Small;
    const double smallPerByte = smallDone ? median(o.small) / o.smallBytes : 0;
    if (smallDone)
        smallTime = duration(median(o.small));
    else if (o.phase == Phase::Small && o.stopped)
        smallTime = "> " + duration(o.cap);

    // Where a run was stopped, only a bound is known: it took longer than the cap.
    if (o.phase == Phase::Middle && o.stopped) {
        middleTime = "> " + duration(o.cap);
        linear = "> " + QString::number(o.cap / o.middleBytes / smallPerByte, 'f', 1);
    } else if (o.phase > Phase::Middle) {
        const double middle = median(o.middle);
        middleTime = duration(middle);
        const double perMB = median(o.peak) / o.middleBytes;
        heap = QString::number(perMB, 'f', 1);
        if (perMB > HeapTarget)
            missed << "heap";
        const double longest = median(o.stall);
        stall = duration(longest);
        if (longest > StallTarget)
            missed << "stall";
        if (!o.marker.empty()) {
            const double delay = median(o.marker);
            // A flood that the readers refuse closes the connection, as it does in the client, and
            // what follows it on that connection is gone with it.
            if (delay < 0 && o.refused) {
                marker = QStringLiteral("closed");
            } else {
                marker = delay < 0 ? "> " + duration(MarkerWaitSeconds) : duration(delay);
                if (delay < 0 || delay > MarkerTarget)
                    missed << "marker";
            }
        }
    }

    if (o.phase == Phase::Large && o.stopped) {
        largeTime = "> " + duration(o.cap);
        linear = "> " + QString::number(o.cap / o.largeBytes / smallPerByte, 'f', 1);
    } else if (o.phase > Phase::Large) {
        const double large = median(o.large);
        const double ratio = large / o.largeBytes / smallPerByte;
        largeTime = duration(large);
        linear = QString::number(ratio, 'f', 2);
        if (ratio > LinearTarget)
            missed << "per byte";
        // A bare reader that was stopped took at least the cap.
        const bool bareStopped = o.bare.size() < BareRuns;
        const double middle = median(o.middle);
        const double versusBare = middle / (bareStopped ? o.cap : median(o.bare));
        bare = (bareStopped ? "< " : "") + QString::number(versusBare, 'f', 1);
        if (versusBare > BareTarget && middle > BareFloorSeconds)
            missed << "vs bare";
    }
    if (o.phase == Phase::Done && !o.failure.isEmpty())
        missed << o.failure;
    const bool met = missed.isEmpty();
    const QString verdict = met ? QString(o.refused ? "ok (refused)" : "ok") : "MISS: " + missed.join(", ");
    std::printf(RowFormat, qPrintable(family.name), qPrintable(smallTime), qPrintable(middleTime),
                qPrintable(largeTime), qPrintable(linear), qPrintable(bare), qPrintable(heap), qPrintable(stall),
                qPrintable(marker), qPrintable(verdict));
    std::fflush(stdout);
    return met;
}

} // namespace

int run(const std::vector<Family>& families)
{
    std::printf(RowFormat, "family", "256 KB", "1 MB", "4 MB", "per byte", "vs bare", "heap", "stall", "marker", "");
    std::printf(RowFormat, "target", "", "", "", "<= 1.3", "<= 20|.3s", "<= 50", "<= 100ms", "<= 1 s",
                "(medians; per byte: 4 MB against 256 KB; the rest at 1 MB; heap: peak MB per MB)");
    int missed = 0;
    for (const Family& family : families)
        missed += report(family, measured(family)) ? 0 : 1;
    std::printf("%d of %zu families missed a target\n", missed, families.size());
    return missed;
}

} // namespace FamilyBench
