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

// Where the shown pixels of a row take their source pixels from: each adds the `taps` source
// pixels from its start, with their shares of it (0 past those it overlaps). The same count for
// every shown pixel keeps the loop free of branches on the shares, which on a ratio such as
// 128 to 114 would be mispredicted at every few pixels.
struct Taps {
    int taps = 0;
    std::vector<int> starts;
    std::vector<quint32> weights; // `taps` a shown pixel
};

Taps taps(int from, int to)
{
    const std::vector<Share> along = shares(from, to);
    Taps out;
    out.starts.assign(to, from);
    std::vector<int> ends(to, 0);
    const auto overlaps = [&](int shown, int source) {
        out.starts[shown] = std::min(out.starts[shown], source);
        ends[shown] = std::max(ends[shown], source + 1);
    };
    for (int i = 0; i < from; ++i) {
        overlaps(along[i].to, i);
        if (along[i].next)
            overlaps(along[i].to + 1, i);
    }
    for (int shown = 0; shown < to; ++shown)
        out.taps = std::max(out.taps, ends[shown] - out.starts[shown]);
    // The last shown pixels start early enough that their taps stay within the row.
    for (int& start : out.starts)
        start = std::min(start, from - out.taps);
    out.weights.assign(size_t(to) * out.taps, 0);
    for (int i = 0; i < from; ++i) {
        const int shown = along[i].to;
        out.weights[size_t(shown) * out.taps + (i - out.starts[shown])] += along[i].first;
        if (along[i].next)
            out.weights[size_t(shown + 1) * out.taps + (i - out.starts[shown + 1])] += along[i].next;
    }
    return out;
}

// The shown pixels `first` to `first + count` of one row shrunk across.
void shrinkAcross(const quint32* in, quint32* out, const Taps& across, int first, int count)
{
    for (int shown = first; shown < first + count; ++shown) {
        const quint32* source = in + across.starts[shown];
        const quint32* weight = across.weights.data() + size_t(shown) * across.taps;
        Lanes sum;
        for (int k = 0; k < across.taps; ++k)
            sum.add(source[k], weight[k]);
        *out++ = sum.pixel();
    }
}

} // namespace

// Down first, a shown row at a time, the source rows it overlaps added whole, byte by byte in
// 16-bit sums; each such row is shrunk across as soon as it is whole, into the picture handed back,
// so that no picture in between is written and read again. Source rows below the last row shown
// are not read.
QImage AreaScaler::shrunk(const QImage& picture, QSize size, QRect shown)
{
    const int width = picture.width();
    const int bytes = width * 4;
    QImage out(shown.size(), picture.format());
    const Taps across = taps(width, size.width());
    const auto place = [&](const quint32* row, int y) {
        if (y < shown.top() || y > shown.bottom())
            return;
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y - shown.top()));
        if (size.width() == width)
            std::copy(row + shown.left(), row + shown.left() + shown.width(), line);
        else
            shrinkAcross(row, line, across, shown.left(), shown.width());
    };
    if (size.height() == picture.height()) {
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            place(reinterpret_cast<const quint32*>(picture.constScanLine(y)), y);
        return out;
    }
    std::vector<quint16> current(bytes, RoundingHalf);
    std::vector<quint16> following(bytes, RoundingHalf);
    std::vector<quint32> whole(width);
    const auto add = [bytes](std::vector<quint16>& sums, const uchar* row, quint32 share) {
        quint16* sum = sums.data();
        const auto weight = quint16(share);
        for (int k = 0; k < bytes; ++k)
            sum[k] = quint16(sum[k] + weight * row[k]);
    };
    int finished = 0;
    const auto finishRow = [&] {
        auto* row = reinterpret_cast<uchar*>(whole.data());
        for (int k = 0; k < bytes; ++k)
            row[k] = uchar(current[k] >> 8);
        place(whole.data(), finished++);
        std::swap(current, following);
        std::fill(following.begin(), following.end(), RoundingHalf);
    };
    const std::vector<Share> down = shares(picture.height(), size.height());
    for (int y = 0; y < picture.height(); ++y) {
        if (down[y].to != finished) {
            finishRow();
            if (finished > shown.bottom())
                return out;
        }
        add(current, picture.constScanLine(y), down[y].first);
        if (down[y].next)
            add(following, picture.constScanLine(y), down[y].next);
    }
    finishRow();
    return out;
}
