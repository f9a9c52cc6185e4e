#include "platform/UrlLoader.h"

#include <atomic>
#include <mutex>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include "platform/CurlLibrary.h"

namespace {

struct CaBundle {
    std::mutex lock;
    QString extraFile;
    QByteArray pem;
    bool built = false;
};

CaBundle& caBundle()
{
    static CaBundle bundle;
    return bundle;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The system CAs with the extra CA appended, built once per extra file.
QByteArray trustedPem()
{
    CaBundle& bundle = caBundle();
    std::lock_guard guard(bundle.lock);
    if (!bundle.built) {
        bundle.pem = readFile(QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
        if (!bundle.extraFile.isEmpty())
            bundle.pem += "\n" + readFile(bundle.extraFile);
        bundle.built = true;
    }
    return bundle.pem;
}

std::atomic<bool> shuttingDown{false};

// Transfers in flight when the program ends are aborted and waited for, so no transfer thread
// outlives the application object it reports to.
void stopTransfers();

QThreadPool& transferPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(32);
        qAddPostRoutine(stopTransfers);
        return p;
    }();
    return *pool;
}

void stopTransfers()
{
    shuttingDown = true;
    transferPool().waitForDone();
    shuttingDown = false;
}

int abortWhenShuttingDown(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return shuttingDown ? 1 : 0;
}

size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<QByteArray*>(user);
    const size_t bytes = size * count;
    if (body->size() + static_cast<qint64>(bytes) > UrlLoader::MaxBodyBytes)
        return 0; // makes curl stop with a write error
    body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

// Redirects are followed as the phone runtime follows them, one hop at a time so that each can
// be judged: at most this many, never back to a URL already visited, never from HTTPS down to
// plain HTTP.
constexpr int MaxRedirects = 5;

bool isHttps(const QByteArray& url)
{
    return url.left(8).toLower() == "https://";
}

UrlResult transfer(const QByteArray& firstUrl)
{
    UrlResult result;
    const CurlLibrary* lib = CurlLibrary::get();
    if (!lib) {
        result.error = QStringLiteral("the HTTP library (libcurl) could not be loaded");
        return result;
    }
    CURL* curl = lib->easy_init();
    if (!curl) {
        result.error = QStringLiteral("no transfer handle");
        return result;
    }
    const QByteArray pem = trustedPem();
    curl_blob ca{const_cast<char*>(pem.constData()), static_cast<size_t>(pem.size()), CURL_BLOB_COPY};
    char errorText[CURL_ERROR_SIZE] = {};
    lib->easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    lib->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenShuttingDown);

    QByteArray url = firstUrl;
    QList<QByteArray> visited;
    CURLcode code = CURLE_OK;
    long status = 0;
    QString refusal;
    for (;;) {
        visited << url;
        result.body.clear();
        lib->easy_setopt(curl, CURLOPT_URL, url.constData());
        code = lib->easy_perform(curl);
        status = 0;
        lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        if (code != CURLE_OK || status < 300 || status > 399
            || lib->easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
            break;
        const QByteArray next(location);
        if (visited.size() > MaxRedirects)
            refusal = QStringLiteral("too many redirects");
        else if (visited.contains(next))
            refusal = QStringLiteral("redirect loop");
        else if (isHttps(url) && !isHttps(next))
            refusal = QStringLiteral("redirect from HTTPS to plain HTTP refused");
        if (!refusal.isEmpty())
            break;
        url = next;
    }
    lib->easy_cleanup(curl);

    result.status = static_cast<int>(status);
    if (!refusal.isEmpty()) {
        result.error = refusal;
        result.body.clear();
    } else if (code != CURLE_OK) {
        result.error = QString::fromUtf8(errorText[0] ? errorText : lib->easy_strerror(code));
        result.body.clear();
    } else if (status >= 400) {
        result.error = QStringLiteral("HTTP status %1").arg(status);
        result.body.clear();
    } else {
        result.ok = true;
    }
    return result;
}

} // namespace

UrlLoader::UrlLoader(QObject* parent)
    : QObject(parent)
{
}

void UrlLoader::setExtraCaFile(const QString& path)
{
    CaBundle& bundle = caBundle();
    std::lock_guard guard(bundle.lock);
    if (bundle.extraFile != path || !bundle.built) {
        bundle.extraFile = path;
        bundle.built = false;
    }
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

void UrlLoader::load(const QString& url)
{
    const QByteArray target = requestTarget(url);
    QPointer<UrlLoader> self(this);
    transferPool().start([self, target] {
        const UrlResult result = transfer(target);
        // Handed to the UI thread, where the loader lives; dropped if the loader is gone by then.
        if (QCoreApplication* app = QCoreApplication::instance(); app && !shuttingDown)
            QMetaObject::invokeMethod(
                app, [self, result] { if (self) self->finish(result); }, Qt::QueuedConnection);
    });
}

void UrlLoader::finish(const UrlResult& result)
{
    m_result = result;
    if (result.ok)
        emit complete();
    else
        emit ioError(result.error);
}
