#include "platform/PictureDecoder.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QMutex>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include "platform/AreaScaler.h"
#include "platform/UrlLoader.h"

// Shared by the decoder and its job: the job hands its picture back only while the decoder still
// wants it. The lock keeps the decoder from going away while the job posts to it.
struct PictureDecoder::Request {
    QMutex lock;
    PictureDecoder* receiver;
};

namespace {

bool tooLarge(QSize size, PictureDecoder::Limits limits)
{
    return size.width() > limits.maxSide || size.height() > limits.maxSide;
}

// The size a picture of `size` is kept at in a box of `shown`: never larger than it is.
QSize keptSize(QSize size, QSize shown, Qt::AspectRatioMode fit)
{
    if (shown.isEmpty())
        return size;
    return size.scaled(shown, fit).boundedTo(size).expandedTo(QSize(1, 1));
}

// The part of a picture kept at `kept` that is handed back for a box of `shown`.
QRect shownPart(QSize kept, QSize shown, PictureDecoder::Cut cut)
{
    if (cut == PictureDecoder::Cut::None || shown.isEmpty())
        return QRect(QPoint(), kept);
    return QRect(QPoint(std::max(0, (kept.width() - shown.width()) / 2), 0), kept.boundedTo(shown));
}

// The size a JPEG of `claimed` is read at for `kept`. Its inverse transform decodes straight at
// 1/2, 1/4 or 1/8 of the size for a fraction of the work; asked for a size in between, Qt's reader
// decodes at the next eighth up and rescales the rest with its own smooth scaling, which on an
// avatar costs as much as the decode. So where the smallest of those fractions not below `kept`
// divides the sides evenly, the reader is asked for exactly that and AreaScaler shrinks the rest;
// otherwise the reader does it all.
QSize readSize(QSize claimed, QSize kept)
{
    for (const int fraction : {8, 4, 2}) {
        const QSize read = claimed / fraction;
        if (read.width() >= kept.width() && read.height() >= kept.height())
            return read * fraction == claimed ? read : kept;
    }
    return kept;
}

// The markers of a JPEG that stand alone, without a length: fill, stuffed zero, TEM, SOI, RSTn.
bool standsAlone(uchar marker)
{
    return marker == 0xFF || marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
}

using HandBack = std::function<void(const QImage&)>;

// Posts the picture to the decoder that asked for it, if it still wants it. Posted to the decoder
// itself: if it goes before the call is delivered, so does the call.
void handOver(PictureDecoder::Request& request, const HandBack& handBack, const QImage& picture)
{
    const QMutexLocker locked(&request.lock);
    if (PictureDecoder* receiver = request.receiver)
        QMetaObject::invokeMethod(receiver, [handBack, picture] { handBack(picture); }, Qt::QueuedConnection);
}

class DecodeJob : public QRunnable {
public:
    DecodeJob(std::shared_ptr<PictureDecoder::Request> request, QByteArray bytes, PictureDecoder::Limits limits,
              QSize shown, Qt::AspectRatioMode fit, PictureDecoder::Cut cut, HandBack handBack)
        : m_request(std::move(request))
        , m_bytes(std::move(bytes))
        , m_limits(limits)
        , m_shown(shown)
        , m_fit(fit)
        , m_cut(cut)
        , m_handBack(std::move(handBack))
    {
    }

    void run() override
    {
        if (!wanted())
            return;
        handOver(*m_request, m_handBack, PictureDecoder::read(m_bytes, m_limits, m_shown, m_fit, m_cut));
    }

private:
    bool wanted()
    {
        const QMutexLocker locked(&m_request->lock);
        return m_request->receiver != nullptr;
    }

    std::shared_ptr<PictureDecoder::Request> m_request;
    QByteArray m_bytes;
    PictureDecoder::Limits m_limits;
    QSize m_shown;
    Qt::AspectRatioMode m_fit;
    PictureDecoder::Cut m_cut;
    HandBack m_handBack;
};

} // namespace

PictureDecoder::PictureDecoder(Limits limits, QObject* parent)
    : QObject(parent)
    , m_limits(limits)
{
}

PictureDecoder::~PictureDecoder()
{
    cancel();
}

void PictureDecoder::decode(const QByteArray& bytes, QSize shown, Qt::AspectRatioMode fit, Cut cut)
{
    cancel();
    m_request = std::make_shared<Request>();
    m_request->receiver = this;
    const std::shared_ptr<Request> request = m_request;
    pool().start(new DecodeJob(request, bytes, m_limits, shown, fit, cut,
                               [this, request](const QImage& picture) { handBack(request, picture); }));
}

void PictureDecoder::download(const QString& url, QSize shown, Qt::AspectRatioMode fit, Cut cut)
{
    cancel();
    m_request = std::make_shared<Request>();
    m_request->receiver = this;
    const std::shared_ptr<Request> request = m_request;
    const HandBack toDecoder = [this, request](const QImage& picture) { handBack(request, picture); };
    // Runs on the lane's thread.
    m_transfer = UrlLoader::startTransfer(UrlLoader::Lane::Picture, url,
                                          [request, limits = m_limits, shown, fit, cut, toDecoder](const UrlResult& result) {
        if (result.ok)
            pool().start(new DecodeJob(request, result.body, limits, shown, fit, cut, toDecoder));
        else
            handOver(*request, toDecoder, QImage());
    });
}

void PictureDecoder::cancel()
{
    if (m_transfer)
        UrlLoader::cancelTransfer(UrlLoader::Lane::Picture, std::exchange(m_transfer, nullptr));
    // Held here until the lock is let go: this may be the last hold on the request, and its lock
    // must not go with it while locked.
    const std::shared_ptr<Request> request = std::exchange(m_request, nullptr);
    if (!request)
        return;
    const QMutexLocker locked(&request->lock);
    request->receiver = nullptr;
}

void PictureDecoder::handBack(const std::shared_ptr<Request>& request, const QImage& picture)
{
    // A picture asked for since, or a cancel, has dropped this one.
    if (request != m_request)
        return;
    m_request.reset();
    m_transfer.reset();
    emit decoded(picture);
}

QImage PictureDecoder::read(const QByteArray& bytes, Limits limits, QSize shown, Qt::AspectRatioMode fit, Cut cut)
{
    static const bool bounded = [] {
        QImageReader::setAllocationLimit(AllocationLimitMB);
        return true;
    }();
    Q_UNUSED(bounded);
    if (bytes.size() > limits.maxBytes || jpegScans(bytes) > MaxJpegScans)
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize claimed = reader.size();
    if (!claimed.isValid() || tooLarge(claimed, limits))
        return QImage();
    // A JPEG decodes to the size its frame header names, and read at a smaller size it decodes
    // less; other formats are read whole, so that their real size can be judged.
    const bool jpeg = reader.format() == "jpeg";
    if (jpeg)
        reader.setScaledSize(readSize(claimed, keptSize(claimed, shown, fit)));
    QImage picture = reader.read();
    if (picture.isNull() || tooLarge(picture.size(), limits))
        return QImage();
    // A JPEG is the size its frame header names, whatever fraction of it was read.
    const QSize kept = keptSize(jpeg ? claimed : picture.size(), shown, fit).boundedTo(picture.size());
    const QRect part = shownPart(kept, shown, cut);
    if (kept == picture.size())
        return part.size() == kept ? picture : picture.copy(part);
    // Averaged on premultiplied pixels, as smooth scaling is; converted in place, the picture is
    // not copied whole first.
    picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return AreaScaler::shrunk(picture, kept, part);
}

int PictureDecoder::jpegScans(const QByteArray& bytes)
{
    const auto* at = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype end = bytes.size();
    if (end < 2 || at[0] != 0xFF || at[1] != 0xD8)
        return 0;
    int scans = 0;
    qsizetype i = 2;
    // Segments are skipped by their length; the coded data after a scan's header is walked byte
    // by byte, where a 0xFF is followed by a stuffed zero or a restart marker until the next segment.
    while (i + 1 < end) {
        if (at[i] != 0xFF) {
            ++i;
            continue;
        }
        const uchar marker = at[i + 1];
        if (marker == 0xD9)
            break;
        if (standsAlone(marker)) {
            i += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (i + 3 >= end)
            break;
        if (marker == 0xDA)
            ++scans;
        i += 2 + ((at[i + 2] << 8) | at[i + 3]);
    }
    return scans;
}

QThreadPool& PictureDecoder::pool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // Two decodes at once: the window's thread keeps a core, and the memory that decodes under
        // way hold stays at two of the largest pictures.
        p->setMaxThreadCount(std::min(2, std::max(1, QThread::idealThreadCount() - 1)));
        // Decodes still running when the program ends are waited for, bounded as they are.
        qAddPostRoutine([] { PictureDecoder::pool().waitForDone(); });
        return p;
    }();
    return *pool;
}
