#include "platform/UrlLoader.h"

#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "platform/Transfer.h"
#include "platform/TransferEngine.h"

namespace {

// The extra CA file trusted beside the system's CAs, as curl names files; empty for none.
struct ExtraCa {
    std::mutex lock;
    QByteArray file;
};

ExtraCa& extraCa()
{
    static ExtraCa ca;
    return ca;
}

QByteArray extraCaFile()
{
    ExtraCa& ca = extraCa();
    std::lock_guard guard(ca.lock);
    return ca.file;
}

// Web-service calls and pages: as many at once as the thread pool of old ran, none ever dropped.
constexpr int ServiceCallsAtOnce = 32;

void stopTransfers();

TransferEngine& engine(UrlLoader::Lane lane)
{
    // Transfers in flight when the program ends are aborted and waited for, so no worker thread
    // outlives the application object it reports to.
    static TransferEngine* const service = [] {
        qAddPostRoutine(stopTransfers);
        return new TransferEngine(ServiceCallsAtOnce, 0);
    }();
    static TransferEngine* const pictures = new TransferEngine(UrlLoader::PicturesAtOnce, UrlLoader::PicturesWaiting);
    return lane == UrlLoader::Lane::Picture ? *pictures : *service;
}

void stopTransfers()
{
    engine(UrlLoader::Lane::Service).stop();
    engine(UrlLoader::Lane::Picture).stop();
}

} // namespace

UrlLoader::UrlLoader(QObject* parent, Lane lane)
    : QObject(parent)
    , m_lane(lane)
{
}

UrlLoader::~UrlLoader()
{
    cancel();
}

void UrlLoader::setExtraCaFile(const QString& path)
{
    ExtraCa& ca = extraCa();
    std::lock_guard guard(ca.lock);
    // A file that cannot be read adds nothing: the system's CAs are still trusted.
    ca.file = QFileInfo(path).isReadable() ? QFile::encodeName(path) : QByteArray();
}

QByteArray UrlLoader::requestTarget(const QString& url)
{
    const QByteArray utf8 = url.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            out += '%';
            out += QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

std::shared_ptr<Transfer> UrlLoader::startTransfer(Lane lane, const QString& url,
                                                   std::function<void(const UrlResult&)> delivery)
{
    auto transfer = std::make_shared<Transfer>(requestTarget(url), extraCaFile(), std::move(delivery));
    engine(lane).start(transfer);
    return transfer;
}

void UrlLoader::cancelTransfer(Lane lane, const std::shared_ptr<Transfer>& transfer)
{
    engine(lane).cancel(transfer);
}

void UrlLoader::load(const QString& url)
{
    cancel();
    // Delivered on the worker thread, which the transfer's lock keeps from racing the loader's
    // end: the outcome is posted to the loader, where it counts only if the loader still waits
    // for this transfer (a later `load` or the loader's end leaves it unseen).
    const quint64 loading = ++m_loads;
    m_transfer = startTransfer(m_lane, url, [this, loading](const UrlResult& result) {
        QMetaObject::invokeMethod(
            this, [this, loading, result] { if (loading == m_loads) finish(result); }, Qt::QueuedConnection);
    });
}

void UrlLoader::cancel()
{
    if (m_transfer)
        cancelTransfer(m_lane, std::exchange(m_transfer, nullptr));
}

void UrlLoader::finish(const UrlResult& result)
{
    m_transfer.reset();
    m_result = result;
    if (result.ok)
        emit complete();
    else
        emit ioError(result.error);
}
