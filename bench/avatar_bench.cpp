// The avatars of a table in normal play, the whole way: 18 seats are each told their player's
// avatar address on a web host over HTTPS (a fake with kept connections, on a thread of its own
// as a remote host would be); each picture of 256×256 is downloaded through the client's picture
// lane, decoded off the window's thread at the seat's box size and shown. Against that, a bare
// QImageReader decode of the same bytes on the calling thread, at their full size as the reader
// gives them when asked nothing more (asked for the box's size, Qt's reader costs as much on this
// JPEG, as it then rescales what it decoded). For a PNG and a JPEG avatar, at one table (18 pictures)
// and at ten tables in turn (180), the program prints the median CPU time per picture of the
// client (every thread but the host's) and of the bare decode, their ratio (target: at most 2),
// and how that ratio grows from 18 to 180 pictures (target: at most 1.3, flat); the ratio rather
// than the time, so that a machine busier in one half of the run than in the other does not count.
// It checks that every seat shows its player's picture (not the default one) and prints the
// connections the host accepted over the whole run: the lane's 4 at most, kept and reused.
// Exits non-zero when a target is missed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include "RemoteHost.h"
#include "TestCa.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "platform/UrlLoader.h"
#include "seats/RoomUser_ShuPing.h"

namespace {

constexpr int Seats = 18;
constexpr int Tables = 10;
constexpr int Runs = 7;
constexpr double RatioTarget = 2;
constexpr double GrowthTarget = 1.3;
// A table whose pictures are not all shown by then has failed.
constexpr int SettleMilliseconds = 30000;
// The face's colour, and how far a shown pixel of it may stray (grain and JPEG).
const QColor Face(240, 200, 160);
constexpr int FaceTolerance = 24;

double seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A face-like picture: soft shapes over a gradient, with a little grain, as photos have.
QByteArray avatar(const char* format)
{
    QImage image(256, 256, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 256);
    sky.setColorAt(0, QColor(90, 140, 200));
    sky.setColorAt(1, QColor(230, 200, 170));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Face);
    painter.drawEllipse(QPoint(128, 110), 70, 85);
    painter.setBrush(QColor(60, 40, 30));
    painter.drawEllipse(QPoint(100, 95), 9, 6);
    painter.drawEllipse(QPoint(156, 95), 9, 6);
    painter.end();
    QRandomGenerator random(3);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(9)) - 4;
            const QColor c(row[x]);
            row[x] = qRgb(std::clamp(c.red() + grain, 0, 255), std::clamp(c.green() + grain, 0, 255),
                          std::clamp(c.blue() + grain, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// CPU per picture of `pictures` bare decodes of `bytes`, each at the picture's full size.
double bare(const QByteArray& bytes, int pictures)
{
    const double start = seconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < pictures; ++i) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (QImageReader(&buffer).read().isNull())
            std::fprintf(stderr, "the bare decode failed\n");
    }
    return (seconds(CLOCK_PROCESS_CPUTIME_ID) - start) / pictures;
}

// The client's CPU: the process's, less the host thread's.
double clientCpuSeconds(const RemoteHost& host)
{
    return seconds(CLOCK_PROCESS_CPUTIME_ID) - host.cpuSeconds();
}

// A table of 18 seats; each table played is a new set of players.
class Table {
public:
    Table()
    {
        // The design grid at its own size: one unit, one pixel.
        Size::setClient(640, 960);
        m_window.resize(640, 960);
        for (int i = 0; i < Seats; ++i) {
            auto* seat = new RoomUser_ShuPing(&m_window);
            seat->setGeometry((i % 5) * 125, (i / 5) * 160, 120, 150);
            seat->setPosition(i + 1);
            seat->setShow(true);
            m_seats << seat;
        }
        m_window.show();
    }

    // Every seat told a new player's avatar address, each picture downloaded, decoded and shown;
    // false when some seat does not show its own picture in time.
    bool play()
    {
        QStringList addresses;
        ++m_played;
        // A picture that fails shows the default of the player's sex: alternating it from table to
        // table tells this table's failures from the last one's.
        const bool male = m_played % 2 == 1;
        const QLatin1String failed(male ? "avatarboy" : "avatargirl");
        for (int i = 0; i < Seats; ++i) {
            const QJsonObject player{{"UserID", 100000 + m_played * Seats + i},
                                     {"User", QJsonObject{{"Sex", male ? 1 : 0}, {"LastLiveTime", m_played}}}};
            m_seats[i]->setUserinfo(player);
            addresses << RoomUser_ShuPing::avatarUrl(player);
            m_seats[i]->LoadImage(addresses.last());
        }
        const auto settled = [&] {
            for (int i = 0; i < Seats; ++i) {
                const QString source = m_seats[i]->avatarSource();
                if (source != addresses[i] && source != failed)
                    return false;
            }
            return true;
        };
        bool late = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&late] { late = true; });
        watchdog.start(SettleMilliseconds);
        while (!settled() && !late)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // What the last pictures changed is painted, as the window paints it.
        QCoreApplication::processEvents();
        for (int i = 0; i < Seats; ++i) {
            if (m_seats[i]->avatarSource() != addresses[i])
                return false;
        }
        return true;
    }

    // Whether every seat's avatar box, as the window draws it, shows the face of the picture
    // rather than a default avatar or nothing.
    bool showsFaces()
    {
        const QImage drawn = m_window.grab().toImage();
        return std::all_of(m_seats.begin(), m_seats.end(), [&](const RoomUser_ShuPing* seat) {
            // The picture fills the box's width, top-aligned: its face centre is at (128, 110) of 256.
            const QSize box = seat->avatar->size();
            const QPoint centre = seat->avatar->mapTo(&m_window, QPoint(box.width() / 2, box.width() * 110 / 256));
            const QColor shown = drawn.pixelColor(centre * drawn.devicePixelRatio());
            return std::abs(shown.red() - Face.red()) <= FaceTolerance &&
                   std::abs(shown.green() - Face.green()) <= FaceTolerance &&
                   std::abs(shown.blue() - Face.blue()) <= FaceTolerance;
        });
    }

private:
    QWidget m_window;
    QList<RoomUser_ShuPing*> m_seats;
    int m_played = 0;
};

struct Figures {
    double shown = 0;
    double bare = 0;
    double ratio = 0;
    bool allShown = true;
};

// Medians over the runs of `tables` tables in turn, against as many bare decodes.
Figures measure(Table& table, const RemoteHost& host, const QByteArray& bytes, int tables)
{
    std::vector<double> shown, decoded, ratios;
    Figures figures;
    for (int run = 0; run < Runs; ++run) {
        const double start = clientCpuSeconds(host);
        for (int t = 0; t < tables; ++t)
            figures.allShown = table.play() && figures.allShown;
        shown.push_back((clientCpuSeconds(host) - start) / (tables * Seats));
        figures.allShown = table.showsFaces() && figures.allShown;
        decoded.push_back(bare(bytes, tables * Seats));
        ratios.push_back(shown.back() / decoded.back());
    }
    figures.shown = median(shown);
    figures.bare = median(decoded);
    figures.ratio = median(ratios);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestCa ca;
    if (!ca.ok())
        qFatal("no test CA");
    RemoteHost host(ca);
    GlobalObject::setWebHost(host.hostAndPort());
    UrlLoader::setExtraCaFile(ca.caFile());
    Table table;
    bool met = true;
    std::printf("%-6s %8s %9s %14s %14s %8s %8s %6s\n", "format", "bytes", "pictures", "client (ms)", "bare (ms)",
                "ratio", "growth", "shown");
    for (const auto& [format, contentType] : {std::pair{"png", "image/png"}, std::pair{"jpeg", "image/jpeg"}}) {
        const QByteArray bytes = avatar(format);
        host.serve(bytes, contentType);
        table.play(); // warm up the plug-ins, the threads and the lane's connections
        bare(bytes, Seats);
        const Figures one = measure(table, host, bytes, 1);
        const Figures ten = measure(table, host, bytes, Tables);
        const double growth = ten.ratio / one.ratio;
        met = met && one.ratio <= RatioTarget && ten.ratio <= RatioTarget && growth <= GrowthTarget && one.allShown &&
              ten.allShown;
        for (const auto& [pictures, figures] : {std::pair{Seats, one}, std::pair{Tables * Seats, ten}}) {
            std::printf("%-6s %8lld %9d %14.3f %14.3f %8.2f %8s %6s\n", format, static_cast<long long>(bytes.size()),
                        pictures, figures.shown * 1000, figures.bare * 1000, figures.ratio,
                        pictures == Seats ? "" : qPrintable(QString::number(growth, 'f', 2)),
                        figures.allShown ? "all" : "NOT");
        }
    }
    const int connections = host.connectionsAccepted();
    met = met && connections <= UrlLoader::PicturesAtOnce;
    std::printf("connections the host accepted for all %d pictures: %d (at most %d)\n",
                2 * (Seats + Runs * Seats * (1 + Tables)), connections, UrlLoader::PicturesAtOnce);
    std::printf("targets: ratio <= %.1f (client CPU per picture, every thread but the host's, against a bare decode:"
                " QImageReader reading the same bytes whole, at 256x256; medians of %d runs), growth from %d to %d"
                " pictures <= %.1f, every seat showing its picture\n",
                RatioTarget, Runs, Seats, Tables * Seats, GrowthTarget);
    return met ? 0 : 1;
}
