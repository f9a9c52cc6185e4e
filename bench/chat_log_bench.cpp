// Adding a line to a table log that already holds 10,000 lines, against adding the first line
// to an empty one, in one run: the log model and the view that shows it (the new line parsed and
// laid out); the view is repainted after each add, untimed. Prints both medians and their ratio
// (target: at most 2).
#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdio>

#include <QApplication>

#include "app/Size.h"
#include "room/ChatLogView.h"
#include "room/RoomLog.h"

namespace {

using Clock = std::chrono::steady_clock;

QString line(int n)
{
    return QStringLiteral("<font color=\"#3399ff\" >%1号说:第%2句，今晚我是好人，大家相信我</font>").arg(n % 18 + 1).arg(n);
}

double addOnce(RoomLog& log, ChatLogView& view, int n)
{
    const auto start = Clock::now();
    log.add(line(n));
    const double took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    // The screen is drawn as it would be, outside the timed add.
    view.viewport()->repaint();
    return took;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Size::setClient(640, 960);
    RoomLog log;
    ChatLogView view;
    view.resize(380, 420);
    view.setFontSize(20);
    view.setLog(&log);
    view.show();

    constexpr int rounds = 500;
    // Warm up fonts and caches.
    for (int i = 0; i < 50; ++i)
        addOnce(log, view, i);

    // Medians: one slow round (a page fault, a timer) does not move them.
    const auto median = [](std::vector<double> samples) {
        std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
        return samples[samples.size() / 2];
    };
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        log.clear();
        samples.push_back(addOnce(log, view, i));
    }
    const double first = median(samples);

    log.clear();
    for (int i = 0; i < 10000; ++i)
        log.add(line(i));
    samples.clear();
    for (int i = 0; i < rounds; ++i)
        samples.push_back(addOnce(log, view, 10000 + i));
    const double full = median(samples);

    std::printf("first line into an empty log: %.1f us\n", first);
    std::printf("one line into a log of %lld lines: %.1f us\n", static_cast<long long>(log.lines().size()), full);
    std::printf("ratio: %.2f (target <= 2)\n", full / first);
    return 0;
}
