// The avatars of a full table in normal play: 18 pictures of 256×256 from the web host, each
// decoded the way a seat decodes it (off the window's thread, at the seat's box size) and shown,
// against a bare QImageReader decode of the same file. Prints the median CPU time per picture of
// both, over all threads, and their ratio (target: at most 2), for a PNG and a JPEG avatar.
// Exits non-zero when a target is missed.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>

#include "platform/PictureDecoder.h"
#include "seats/RoomUser_ShuPing.h"

namespace {

constexpr int Seats = 18;
constexpr int Runs = 7;
constexpr double Target = 2;
const QSize Box(114, 100);

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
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
    painter.setBrush(QColor(240, 200, 160));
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

// CPU per picture of a bare decode of `bytes`.
double bare(const QByteArray& bytes)
{
    const double start = cpuSeconds();
    for (int i = 0; i < Seats; ++i) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (QImageReader(&buffer).read().isNull())
            std::fprintf(stderr, "the bare decode failed\n");
    }
    return (cpuSeconds() - start) / Seats;
}

// The table: one box and one decoder per seat, as the seats hold them.
class Table {
public:
    Table()
    {
        m_window.resize(640, 960);
        for (int i = 0; i < Seats; ++i) {
            auto* box = new QLabel(&m_window);
            box->setGeometry((i % 5) * 120, (i / 5) * 130, Box.width(), Box.height());
            auto* decoder = new PictureDecoder({RoomUser_ShuPing::MaxAvatarBytes, RoomUser_ShuPing::MaxAvatarSide}, box);
            QObject::connect(decoder, &PictureDecoder::decoded, box, [this, box](const QImage& picture) {
                box->setPixmap(QPixmap::fromImage(picture));
                ++m_shown;
            });
            m_boxes << box;
            m_decoders << decoder;
        }
        m_window.show();
    }

    // CPU per picture: every seat's picture decoded, handed back and drawn.
    double show(const QByteArray& bytes)
    {
        for (QLabel* box : m_boxes)
            box->clear();
        m_shown = 0;
        QCoreApplication::processEvents();
        const double start = cpuSeconds();
        for (PictureDecoder* decoder : m_decoders)
            decoder->decode(bytes, Box, Qt::KeepAspectRatioByExpanding);
        while (m_shown < Seats)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_window.repaint();
        return (cpuSeconds() - start) / Seats;
    }

private:
    QWidget m_window;
    QList<QLabel*> m_boxes;
    QList<PictureDecoder*> m_decoders;
    int m_shown = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Table table;
    bool met = true;
    std::printf("%-6s %8s %14s %14s %8s\n", "format", "bytes", "shown (ms)", "bare (ms)", "ratio");
    for (const char* format : {"png", "jpeg"}) {
        const QByteArray bytes = avatar(format);
        table.show(bytes);  // warm up the plug-ins and the pool's threads
        bare(bytes);
        std::vector<double> shown, decoded, ratios;
        for (int run = 0; run < Runs; ++run) {
            shown.push_back(table.show(bytes));
            decoded.push_back(bare(bytes));
            ratios.push_back(shown.back() / decoded.back());
        }
        const double ratio = median(ratios);
        met = met && ratio <= Target;
        std::printf("%-6s %8lld %14.3f %14.3f %8.2f\n", format, static_cast<long long>(bytes.size()),
                    median(shown) * 1000, median(decoded) * 1000, ratio);
    }
    std::printf("target: ratio <= %.1f (CPU per picture over all threads, medians of %d runs of %d seats)\n", Target,
                Runs, Seats);
    return met ? 0 : 1;
}
