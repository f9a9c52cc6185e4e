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

// One row shrunk across: every source pixel added into the one or two shown pixels it overlaps. The
// two sums stay in registers and a shown pixel is written once it is whole: adding into memory, each
// pixel would wait for the store of the one before. A source pixel is no wider than a shown one, so
// each starts in the shown pixel of the one before or in the next.
void shrinkAcross(const quint32* in, quint32* out, const std::vector<Share>& across)
{
    Lanes current;
    Lanes following;
    int shown = 0;
    for (size_t x = 0; x < across.size(); ++x) {
        if (across[x].to != shown) {
            out[shown++] = current.pixel();
            current = following;
            following = Lanes();
        }
        current.add(in[x], across[x].first);
        following.add(in[x], across[x].next);
    }
    out[shown] = current.pixel();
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
    const std::vector<Share> across = shares(width, size.width());
    // A row shrunk across whole, where the box cuts some of it off aside.
    std::vector<quint32> acrossWhole(shown.width() == size.width() ? 0 : size.width());
    const auto place = [&](const quint32* row, int y) {
        if (y < shown.top() || y > shown.bottom())
            return;
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y - shown.top()));
        if (size.width() == width) {
            std::copy(row + shown.left(), row + shown.left() + shown.width(), line);
        } else if (acrossWhole.empty()) {
            shrinkAcross(row, line, across);
        } else {
            shrinkAcross(row, acrossWhole.data(), across);
            std::copy(acrossWhole.begin() + shown.left(), acrossWhole.begin() + shown.left() + shown.width(), line);
        }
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
