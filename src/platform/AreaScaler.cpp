#include "platform/AreaScaler.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Where a source pixel goes along one side: the first shown pixel it overlaps, and its share of
// that pixel and of the next, in 256ths of a shown pixel. The shares come from source edges placed
// on the shown side once and rounded, so those of every shown pixel add up to exactly 256.
struct Share {
    int to;
    quint32 first;
    quint32 next;
};

std::vector<Share> shares(int from, int to)
{
    std::vector<Share> out(from);
    const auto edge = [&](qint64 i) { return int((i * to * 256 + from / 2) / from); };
    int start = 0;
    for (int i = 0; i < from; ++i) {
        const int end = edge(i + 1);
        const int pixel = std::min(start >> 8, to - 1);
        const int first = std::min(end, (pixel + 1) << 8) - start;
        out[i] = {pixel, quint32(first), quint32(end - start - first)};
        start = end;
    }
    return out;
}

// Across a row, a pixel's four bytes go in two pairs of 16-bit lanes (blue and red, green and
// alpha), so that each lane takes a byte times a share of up to 256, plus the half for rounding,
// without reaching the next lane.
constexpr quint16 RoundingHalf = 128;
constexpr quint32 Half = 0x00800080;
constexpr quint32 EvenBytes = 0x00FF00FF;

struct Lanes {
    quint32 blueRed = Half;
    quint32 greenAlpha = Half;

    void add(quint32 pixel, quint32 share)
    {
        blueRed += (pixel & EvenBytes) * share;
        greenAlpha += ((pixel >> 8) & EvenBytes) * share;
    }
    quint32 pixel() const { return ((blueRed >> 8) & EvenBytes) | (greenAlpha & ~EvenBytes); }
};

// Rows first, whole: each shown row adds up the source rows it overlaps, byte by byte in 16-bit sums.
QImage shrunkDown(const QImage& picture, int height)
{
    const int bytes = picture.width() * 4;
    const int from = picture.height();
    QImage out(picture.width(), height, picture.format());
    std::vector<quint16> current(bytes, RoundingHalf);
    std::vector<quint16> following(bytes, RoundingHalf);
    const auto add = [bytes](std::vector<quint16>& sums, const uchar* row, quint32 share) {
        quint16* sum = sums.data();
        const auto weight = quint16(share);
        for (int k = 0; k < bytes; ++k)
            sum[k] = quint16(sum[k] + weight * row[k]);
    };
    int shown = 0;
    const auto finishRow = [&] {
        uchar* row = out.scanLine(shown++);
        for (int k = 0; k < bytes; ++k)
            row[k] = uchar(current[k] >> 8);
        std::swap(current, following);
        std::fill(following.begin(), following.end(), RoundingHalf);
    };
    const std::vector<Share> down = shares(from, height);
    for (int y = 0; y < from; ++y) {
        while (shown < down[y].to)
            finishRow();
        add(current, picture.constScanLine(y), down[y].first);
        if (down[y].next)
            add(following, picture.constScanLine(y), down[y].next);
    }
    while (shown < height)
        finishRow();
    return out;
}

// Then across each row, every source pixel added into the one or two shown pixels it overlaps. The
// two sums stay in registers and a shown pixel is written once it is whole: adding into memory, each
// pixel would wait for the store of the one before.
QImage shrunkAcross(const QImage& picture, int width)
{
    const int from = picture.width();
    QImage out(width, picture.height(), picture.format());
    const std::vector<Share> across = shares(from, width);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        auto* row = reinterpret_cast<quint32*>(out.scanLine(y));
        Lanes current;
        Lanes following;
        int shown = 0;
        // A source pixel is no wider than a shown one: each starts in the shown pixel of the one
        // before or in the next.
        for (int x = 0; x < from; ++x) {
            if (across[x].to != shown) {
                row[shown++] = current.pixel();
                current = following;
                following = Lanes();
            }
            const quint32 pixel = in[x];
            current.add(pixel, across[x].first);
            following.add(pixel, across[x].next);
        }
        row[shown] = current.pixel();
    }
    return out;
}

} // namespace

QImage AreaScaler::shrunk(const QImage& picture, QSize size)
{
    const QImage rows = size.height() == picture.height() ? picture : shrunkDown(picture, size.height());
    return size.width() == rows.width() ? rows : shrunkAcross(rows, size.width());
}
