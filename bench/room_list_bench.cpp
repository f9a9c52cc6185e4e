// Filling the lobby's room list at scale: the lobby binds a reply of 300 rooms and one of 3,000
// (ten times the work), each time from an empty list, and the window is laid out and drawn in
// the same timed step (the event loop turns, then the window repaints), as a player would see
// it. Prints the median time per room at each size and their ratio (target: at most 1.2, i.e.
// linear), and the heap bytes per room that 3,000 shown rooms hold against an empty list
// (target: at most 8 KB). Exits non-zero when a target is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <vector>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QWidget>

#include "app/AppStyle.h"
#include "app/Size.h"
#include "lobby/homephone.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Runs = 5;
constexpr int Small = 300;
constexpr int Large = 3000;
constexpr double TimeTarget = 1.2;
constexpr double BytesTarget = 8 * 1024;

QString roomList(int rooms)
{
    QString xml = QStringLiteral("<NewDataSet>");
    for (int i = 0; i < rooms; ++i)
        xml += QStringLiteral("<ds><ID>%1</ID><RoomName>第%1号房间，新手进</RoomName><AudioType>%2</AudioType>"
                              "<InSLevel>1</InSLevel><InBLevel>%3</InBLevel><OnlineCount>%4</OnlineCount>"
                              "<MaxUser>12</MaxUser><Step>%5</Step><Password></Password>"
                              "<ServerIP>127.0.0.1</ServerIP></ds>")
                   .arg(i)
                   .arg(i % 2)
                   .arg(10 + i % 40)
                   .arg(i % 13)
                   .arg(i % 5);
    return xml + QStringLiteral("</NewDataSet>");
}

void settle(QWidget& window)
{
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    window.repaint();
}

void empty(homephone& lobby, QWidget& window)
{
    lobby.BindRooms(QStringLiteral("<NewDataSet/>"));
    settle(window);
}

// Microseconds to bind and show `xml`, starting from an empty list.
double fill(homephone& lobby, QWidget& window, const QString& xml)
{
    empty(lobby, window);
    const auto start = Clock::now();
    lobby.BindRooms(xml);
    settle(window);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> samples)
{
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

double heapBytes()
{
    malloc_trim(0);
    return double(mallinfo2().uordblks);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Size::setClient(640, 960);
    QWidget window;
    window.resize(640, 960);
    AppStyle::install(&window);
    auto* lobby = new homephone(nullptr, &window);
    lobby->setGeometry(0, 0, 640, 960);
    window.show();
    settle(window);

    const QString small = roomList(Small);
    const QString large = roomList(Large);
    // Warm up fonts, pictures and caches.
    fill(*lobby, window, small);

    std::vector<double> ratios;
    std::vector<double> smallPerRoom;
    std::vector<double> largePerRoom;
    for (int run = 0; run < Runs; ++run) {
        smallPerRoom.push_back(fill(*lobby, window, small) / Small);
        largePerRoom.push_back(fill(*lobby, window, large) / Large);
        ratios.push_back(largePerRoom.back() / smallPerRoom.back());
    }

    std::vector<double> bytes;
    for (int run = 0; run < Runs; ++run) {
        empty(*lobby, window);
        const double before = heapBytes();
        fill(*lobby, window, large);
        bytes.push_back((heapBytes() - before) / Large);
    }
    empty(*lobby, window);

    const double ratio = median(ratios);
    const double perRoom = median(bytes);
    std::printf("time per room, %d rooms: %.1f us\n", Small, median(smallPerRoom));
    std::printf("time per room, %d rooms: %.1f us\n", Large, median(largePerRoom));
    std::printf("ratio: %.2f (target <= %.1f)\n", ratio, TimeTarget);
    std::printf("heap per room, %d rooms shown: %.0f bytes (target <= %.0f)\n", Large, perRoom, BytesTarget);
    const bool ok = ratio <= TimeTarget && perRoom <= BytesTarget;
    if (!ok)
        std::printf("target missed\n");
    delete lobby;
    return ok ? 0 : 1;
}
