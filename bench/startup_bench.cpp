// Start-up of the client, from launch until its first view is up (QUORVEL_QUIT_AFTER_START makes
// it quit there), against the bare Qt program bare_qt_window, both offscreen. The two run in
// pairs, alternately, so that a busy moment of the machine falls on both; each child's wall time
// and peak memory (ru_maxrss from wait4) are taken, and the medians of the per-pair ratios are
// printed with their targets. The exit code is 1 when a ratio misses its target.
//
//   startup_bench [pairs]      (15 pairs unless given)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double TimeTarget = 2.5;
constexpr double MemoryTarget = 2.0;

struct Run {
    double milliseconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

// One run of `program` with the environment `env`; its wall time and peak resident memory.
Run runOnce(const std::string& program, const std::vector<std::string>& env)
{
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The client's own notices would only clutter the report.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok)
        std::fprintf(stderr, "%s ended abnormally (status %d)\n", program.c_str(), status);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    // A private home: the client reads and writes its settings and config there, not the user's.
    char folder[] = "/tmp/startup_bench.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string home = folder;
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "QUORVEL_QUIT_AFTER_START=1",
                                     "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                                     "XDG_DATA_HOME=" + home + "/data", "XDG_CACHE_HOME=" + home + "/cache",
                                     "XDG_RUNTIME_DIR=" + home, "LANG=C.UTF-8"};
    if (const char* path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);

    const std::string client = QUORVEL_CLIENT;
    const std::string bare = BARE_QT_WINDOW;
    // One untimed run of each, so that both start with the same warm file cache.
    runOnce(client, env);
    runOnce(bare, env);

    std::vector<double> times, memories, clientTimes, bareTimes, clientPeaks, barePeaks;
    bool failed = false;
    for (int i = 0; i < pairs; ++i) {
        const Run b = runOnce(bare, env);
        const Run c = runOnce(client, env);
        if (!b.ok || !c.ok) {
            failed = true;
            continue;
        }
        times.push_back(c.milliseconds / b.milliseconds);
        memories.push_back(c.peakMiB / b.peakMiB);
        clientTimes.push_back(c.milliseconds);
        bareTimes.push_back(b.milliseconds);
        clientPeaks.push_back(c.peakMiB);
        barePeaks.push_back(b.peakMiB);
    }
    std::filesystem::remove_all(home);
    if (times.empty()) {
        std::fprintf(stderr, "no pair ran to its end\n");
        return 2;
    }

    const double timeRatio = median(times);
    const double memoryRatio = median(memories);
    std::printf("start-up, median of %zu pairs (client / bare Qt window):\n", times.size());
    std::printf("  time:   %.1f ms / %.1f ms, ratio %.2f (target at most %.1f)\n", median(clientTimes),
                median(bareTimes), timeRatio, TimeTarget);
    std::printf("  memory: %.1f MiB / %.1f MiB, ratio %.2f (target at most %.1f)\n", median(clientPeaks),
                median(barePeaks), memoryRatio, MemoryTarget);
    const bool met = !failed && timeRatio <= TimeTarget && memoryRatio <= MemoryTarget;
    std::printf("%s\n", met ? "targets met" : "target missed");
    return met ? 0 : 1;
}
