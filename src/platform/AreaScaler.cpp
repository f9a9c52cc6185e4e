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

// A pixel's four bytes in four 16-bit lanes, so that each lane takes a byte times a share of up to
// 256, plus the half for rounding, without reaching the next lane.
constexpr quint64 Half = 0x0080008000800080ULL;

quint64 spread(quint32 pixel)
{
    quint64 lanes = pixel;
    lanes = (lanes | (lanes << 16)) & 0x0000FFFF0000FFFFULL;
    return (lanes | (lanes << 8)) & 0x00FF00FF00FF00FFULL;
}

quint32 gather(quint64 lanes)
{
    lanes = (lanes >> 8) & 0x00FF00FF00FF00FFULL;
    lanes = (lanes | (lanes >> 8)) & 0x0000FFFF0000FFFFULL;
    return quint32(lanes | (lanes >> 16));
}

// Rows first, whole: each shown row adds up the source rows it overlaps, byte by byte.
QImage shrunkDown(const QImage& picture, int height)
{
    const int bytes = picture.width() * 4;
    const int from = picture.height();
    QImage out(picture.width(), height, picture.format());
    std::vector<quint16> current(bytes, 128);
    std::vector<quint16> following(bytes, 128);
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
        std::fill(following.begin(), following.end(), quint16(128));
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

// Then across each row, every source pixel added into the one or two shown pixels it overlaps.
QImage shrunkAcross(const QImage& picture, int width)
{
    const int from = picture.width();
    QImage out(width, picture.height(), picture.format());
    const std::vector<Share> across = shares(from, width);
    std::vector<quint64> sums(width + 1);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        std::fill(sums.begin(), sums.end(), Half);
        for (int x = 0; x < from; ++x) {
            const quint64 pixel = spread(in[x]);
            sums[across[x].to] += pixel * across[x].first;
            sums[across[x].to + 1] += pixel * across[x].next;
        }
        auto* row = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = gather(sums[x]);
    }
    return out;
}

} // namespace

QImage AreaScaler::shrunk(const QImage& picture, QSize size)
{
    const QImage rows = size.height() == picture.height() ? picture : shrunkDown(picture, size.height());
    return size.width() == rows.width() ? rows : shrunkAcross(rows, size.width());
}
