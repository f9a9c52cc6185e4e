// Hostile input against the client. Each family of input that a server or another player may
// send is built at 64 KB and at 1 MB and taken the way those bytes take through the client, from
// the reader to what the player is shown (the room screen's log, the message ticker, the
// loudspeaker page, the lobby's list); for each family the program prints
// - the time per byte at 1 MB against the time per byte at 64 KB (target: at most 1.3: linear);
// - the time at 1 MB against the bare parse of the same bytes in the same run: zlib inflate and
//   JSON parse for room frames, the AMF reader for RTMP, QXmlStreamReader to the end for XML
//   (target: at most 20, or at most 0.3 s, whichever allows more);
// - the heap a 1 MB run needs at its peak above what was held before it, per MB of input
//   (target: at most 50 MB per MB).
// Medians of 5 runs at 64 KB, 3 at 1 MB and 5 bare parses. Each family runs in a process of its
// own, which is stopped when a run outlasts 10 s or, at 1 MB, the time that the 64 KB runs allow
// a linear family, if longer: it is reported as a miss, with the bounds that its time implies. A
// bare reader that is stopped (QXmlStreamReader on many attributes is not linear) counts with
// the cap as its time. Input that the readers refuse, as the client does, is marked "refused".
// Arguments pick families by name or by the start of one ("text", "lobby", "xml.attributes");
// none runs them all. Exits non-zero on any miss.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "AppTestKit.h"
#include "app/GlobalObject.h"
#include "app/RoomColumns.h"
#include "hostile/FriendListCase.h"
#include "hostile/HeapCounter.h"
#include "hostile/HelpPageCase.h"
#include "hostile/HostileInputs.h"
#include "hostile/LobbyCase.h"
#include "hostile/LoudspeakerCase.h"
#include "hostile/ReplyCase.h"
#include "hostile/RoomFramesCase.h"
#include "platform/XmlDocument.h"
#include "room/RoomRowReader.h"

namespace {

constexpr qsizetype Small = 64 * 1024;
constexpr qsizetype Large = 1024 * 1024;
constexpr int SmallRuns = 5;
constexpr int LargeRuns = 3;
constexpr int BareRuns = 5;
constexpr int CapSeconds = 10;
constexpr double LinearTarget = 1.3;
constexpr double BareTarget = 20;
constexpr double BareFloorSeconds = 0.3;
constexpr double HeapTarget = 50;  // MB per MB
// A family that runs away with memory is stopped by the system before the machine is.
constexpr rlim_t MemoryCap = rlim_t(4) << 30;

struct Family {
    QString name;
    std::function<std::unique_ptr<HostileCase>()> make;
};

// A family whose case is made from `args` in the family's own process.
template <class Case, class... Args>
Family family(const QString& name, Args... args)
{
    return {name, [args...] { return std::make_unique<Case>(args...); }};
}

std::vector<Family> families()
{
    using namespace HostileInputs;
    using Shown = LoudspeakerCase::Shown;
    using Read = ReplyCase::Read;
    std::vector<Family> all;
    for (const QString& kind : textKinds()) {
        const RoomFramesCase::Build frame = [kind](qsizetype n) { return publicMessage(text(kind, n)); };
        const LoudspeakerCase::Build line = [kind](qsizetype n) { return posting(kind, n); };
        all.push_back(family<RoomFramesCase>("text." + kind + ".room", frame));
        all.push_back(family<LoudspeakerCase>("text." + kind + ".ticker", Shown::Ticker, line));
        all.push_back(family<LoudspeakerCase>("text." + kind + ".page", Shown::Page, line));
    }
    all.push_back(family<RoomFramesCase>("logs.gameend", RoomFramesCase::Build(gameEnd)));
    all.push_back(family<RoomFramesCase>("logs.chat", RoomFramesCase::Build(chat)));
    all.push_back(family<LobbyCase>("lobby.empty-rows", ReplyCase::Build(lobbyOfEmptyRows)));
    all.push_back(family<LobbyCase>("lobby.many-rows", ReplyCase::Build(lobbyPastTheCap)));
    all.push_back(family<FriendListCase>("web.friend-rows"));
    all.push_back(family<HelpPageCase>("web.help-page"));
    const ReplyCase::Build columns = rowOfDescendingColumns;
    const Read roomRow = [](const QString& r) { RoomRowReader::firstRow(r); };
    const Read invitationRow = [](const QString& r) { RoomColumns::firstRow(r); };
    all.push_back(family<ReplyCase>("columns.room-row", columns, roomRow));
    all.push_back(family<ReplyCase>("columns.invitation-row", columns, invitationRow));
    const Read xml = [](const QString& r) { XmlDocument::parse(r); };
    all.push_back(family<ReplyCase>("xml.attributes", ReplyCase::Build(elementOfAttributes), xml));
    all.push_back(family<ReplyCase>("xml.namespaces", ReplyCase::Build(namespacePrefixes), xml));
    all.push_back(family<LoudspeakerCase>("amf.fenglist", Shown::Page, LoudspeakerCase::Build(fengList)));
    all.push_back(family<ReplyCase>("user.lists", ReplyCase::Build(userDocument),
                                    Read([](const QString& r) { GlobalObject::UpdateUserInfo(r); })));
    return all;
}

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void say(const char* format, auto... values)
{
    std::printf(format, values...);
    std::printf("\n");
    std::fflush(stdout);
}

// The child's side: one family measured, each result a line as soon as it is known.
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
    measured->build(Small);
    measured->feed();
    measured->reset();
    say("%s", "ready");

    const qsizetype smallBytes = measured->build(Small);
    for (int run = 0; run < SmallRuns; ++run) {
        say("small %.6f %lld", seconds([&] { measured->feed(); }), static_cast<long long>(smallBytes));
        measured->reset();
    }
    const qsizetype largeBytes = measured->build(Large);
    say("size %lld", static_cast<long long>(largeBytes));
    for (int run = 0; run < LargeRuns; ++run) {
        HeapCounter::startPeak();
        const double took = seconds([&] { measured->feed(); });
        say("large %.6f %lld", took, static_cast<long long>(HeapCounter::peakGrowth()));
        measured->reset();
    }
    // Last, since the bare reader of some families is itself slower than linear and is stopped.
    for (int run = 0; run < BareRuns; ++run) {
        bool parsed = false;
        say("bare %.6f", seconds([&] { parsed = measured->bare(); }));
        if (!parsed && run == 0)
            say("%s", "refused");
    }
    return 0;
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

struct Outcome {
    std::vector<double> small, bare, large, peak;
    double smallBytes = 0;
    double largeBytes = 0;
    double cap = CapSeconds;  // the longest a run may take before it is stopped
    bool stopped = false;
    bool refused = false;  // the readers refuse the input, as the client does
    QString failure;
};

void read(Outcome& outcome, const QByteArray& line)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    const QByteArray& what = words.value(0);
    if (what == "small" && words.size() == 3) {
        outcome.small.push_back(words[1].toDouble());
        outcome.smallBytes = words[2].toDouble();
    } else if (what == "size" && words.size() == 2) {
        outcome.largeBytes = words[1].toDouble();
    } else if (what == "bare" && words.size() == 2) {
        outcome.bare.push_back(words[1].toDouble());
    } else if (what == "refused") {
        outcome.refused = true;
    } else if (what == "large" && words.size() == 3) {
        outcome.large.push_back(words[1].toDouble());
        outcome.peak.push_back(words[2].toDouble());
    }
}

// The parent's side: runs the family's process, stopping it when a run outlasts the cap.
Outcome run(const Family& family)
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
        // A 1 MB run may take what the linear target allows after the 64 KB runs.
        if (outcome.small.size() == SmallRuns && outcome.largeBytes > 0)
            outcome.cap = std::max<double>(CapSeconds, LinearTarget * median(outcome.small) / outcome.smallBytes *
                                                          outcome.largeBytes);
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
    if (!outcome.stopped && outcome.failure.isEmpty() &&
        (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0))
        outcome.failure = QStringLiteral("ended with a crash or exit code %1").arg(child.exitCode());
    return outcome;
}

QString duration(double s)
{
    return s >= 1 ? QString::number(s, 'f', 2) + " s" : QString::number(s * 1000, 'f', 1) + " ms";
}

// One row of the table; true when every target is met.
bool report(const Family& family, const Outcome& o)
{
    QString smallTime = "-", largeTime = "-", linear = "-", bare = "-", heap = "-", verdict;
    bool met = false;
    if (!o.failure.isEmpty()) {
        verdict = "MISS: " + o.failure;
    } else if (o.small.size() < SmallRuns) {
        smallTime = QStringLiteral("> %1 s").arg(o.cap);
        verdict = "MISS: a 64 KB run was stopped";
    } else {
        const double small = median(o.small);
        smallTime = duration(small);
        const double smallPerByte = small / o.smallBytes;
        if (o.large.size() < LargeRuns) {
            // Only a bound is known: one run took longer than the cap.
            const double bound = o.cap;
            largeTime = "> " + duration(bound);
            linear = "> " + QString::number(bound / o.largeBytes / smallPerByte, 'f', 1);
            verdict = "MISS: a 1 MB run was stopped";
        } else {
            const double large = median(o.large);
            const double ratio = large / o.largeBytes / smallPerByte;
            // A bare reader that was stopped took at least the cap.
            const bool bareStopped = o.bare.size() < BareRuns;
            const double versusBare = large / (bareStopped ? o.cap : median(o.bare));
            const double perMB = median(o.peak) / o.largeBytes;
            largeTime = duration(large);
            linear = QString::number(ratio, 'f', 2);
            bare = (bareStopped ? "< " : "") + QString::number(versusBare, 'f', 1);
            heap = QString::number(perMB, 'f', 1);
            QStringList missed;
            if (ratio > LinearTarget)
                missed << "per byte";
            if (versusBare > BareTarget && large > BareFloorSeconds)
                missed << "vs bare";
            if (perMB > HeapTarget)
                missed << "heap";
            met = missed.isEmpty();
            verdict = met ? QString(o.refused ? "ok (refused)" : "ok") : "MISS: " + missed.join(", ");
        }
    }
    std::printf("%-24s %10s %10s %12s %10s %8s  %s\n", qPrintable(family.name), qPrintable(smallTime),
                qPrintable(largeTime), qPrintable(linear), qPrintable(bare), qPrintable(heap), qPrintable(verdict));
    std::fflush(stdout);
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Family> all = families();
    if (argc == 3 && QByteArray(argv[1]) == "--family") {
        for (const Family& family : all)
            if (family.name == QLatin1String(argv[2]))
                return measure(family);
        return 2;
    }
    QCoreApplication app(argc, argv);
    std::vector<Family> chosen;
    const QStringList filters = app.arguments().mid(1);
    for (const Family& family : all)
        if (filters.isEmpty() || std::any_of(filters.begin(), filters.end(), [&](const QString& filter) {
                return family.name == filter || family.name.startsWith(filter + '.');
            }))
            chosen.push_back(family);
    if (chosen.empty()) {
        std::fprintf(stderr, "no family matches; the families are:\n");
        for (const Family& family : all)
            std::fprintf(stderr, "  %s\n", qPrintable(family.name));
        return 2;
    }
    std::printf("%-24s %10s %10s %12s %10s %8s\n", "family", "64 KB", "1 MB", "per byte", "vs bare", "heap");
    std::printf("%-24s %10s %10s %12s %10s %8s  (medians; heap: peak MB per MB of input)\n", "target", "", "",
                "<= 1.3", "<= 20|0.3s", "<= 50");
    int missed = 0;
    for (const Family& family : chosen)
        missed += report(family, run(family)) ? 0 : 1;
    std::printf("%d of %zu families missed a target\n", missed, chosen.size());
    return missed == 0 ? 0 : 1;
}
