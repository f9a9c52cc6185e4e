// The table's chat log as it grows: the log model and the view that shows it, lines added in
// batches of 100 with a turn of the event loop (the view painting) after each batch. The time to
// fill logs with 100 … 30,000 lines (past RoomLog::MaxLines each new line also pushes the oldest
// out) is fitted with a straight line; its slope (the cost of one more line in a long log) is
// compared with the cost per line of a log of 100 lines, in the same run (target: at most 1.3).
// Each fit is repeated; the median ratio counts. Exits non-zero on a miss.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>

#include "app/Size.h"
#include "room/ChatLogView.h"
#include "room/RoomLog.h"

namespace {

QString line(int n)
{
    return QStringLiteral("<font color=\"#3399ff\" >%1号说:第%2句，今晚我是好人，大家相信我</font>").arg(n % 18 + 1).arg(n);
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

constexpr int batch = 100;

// Microseconds to fill an empty log with `lines` lines, ending with the view drawn.
double fill(RoomLog& log, ChatLogView& view, int lines)
{
    log.clear();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    for (int done = 0; done < lines;) {
        for (int i = 0; i < batch && done < lines; ++i, ++done)
            log.add(line(done));
        QCoreApplication::processEvents();
    }
    // The view may hold its last frame back for a few milliseconds: draw it now.
    view.viewport()->repaint();
    return clock.nsecsElapsed() / 1e3;
}

// Least-squares slope of y over x.
double slope(const std::vector<double>& x, const std::vector<double>& y)
{
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= x.size();
    my /= y.size();
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    return sxy / sxx;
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

    // Warm up fonts and caches.
    fill(log, view, 500);

    const std::vector<double> sizes = {100, 300, 1000, 3000, 10000, 30000};
    constexpr int runs = 5;
    std::vector<double> ratios, slopes, bases;
    for (int run = 0; run < runs; ++run) {
        // The baseline: the cost per line of a short log, the median of several fills.
        std::vector<double> shortFills;
        for (int i = 0; i < 5; ++i)
            shortFills.push_back(fill(log, view, 100) / 100);
        const double base = median(shortFills);
        std::vector<double> times;
        for (double size : sizes)
            times.push_back(fill(log, view, static_cast<int>(size)));
        const double perLine = slope(sizes, times);
        bases.push_back(base);
        slopes.push_back(perLine);
        ratios.push_back(perLine / base);
    }
    const double ratio = median(ratios);
    std::printf("cost per line, log of 100 lines: %.1f us\n", median(bases));
    std::printf("cost per line, fitted over 100 ... 30,000 lines: %.1f us\n", median(slopes));
    std::printf("ratio: %.2f (target <= 1.3)\n", ratio);
    return ratio <= 1.3 ? 0 : 1;
}
