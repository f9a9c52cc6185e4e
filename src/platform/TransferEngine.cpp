#include "platform/TransferEngine.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include <QList>

#include "platform/CurlLibrary.h"

namespace {

// Redirects are followed as the phone runtime follows them, one hop at a time so that each can
// be judged: at most this many, never back to a URL already visited, never from HTTPS down to
// plain HTTP.
constexpr int MaxRedirects = 5;
// Idle connections kept for later transfers: a few hosts, a few connections each.
constexpr long KeptConnections = 16;
// The CAs trusted, named by path rather than handed over as bytes: curl copies and compares the
// bytes for every transfer, some 200 KB of them for the system's CAs, more than a picture costs,
// where it compares a path; it reads the file only for a new connection. With an extra CA file,
// the system's CAs are those of the system's folder, found by their hashed names.
constexpr char SystemCaFile[] = "/etc/ssl/certs/ca-certificates.crt";
constexpr char SystemCaFolder[] = "/etc/ssl/certs";
// The worker looks at its waiting and cancelled transfers at least this often, woken or not.
constexpr int PollMilliseconds = 1000;
// A running transfer that is no longer wanted is left to end on its connection for this long:
// aborted, it would close the connection (curl cannot tell where in the reply it stopped), and
// the next transfer would pay a new connection and TLS handshake for it, which in a flood of
// superseded pictures is most of the lane's work. One that has not ended by then is aborted, so
// a host that holds it does not hold its place for longer.
constexpr std::chrono::milliseconds QuietGrace(2000);

bool isHttps(const QByteArray& url)
{
    return url.left(8).toLower() == "https://";
}

UrlResult failure(const QString& reason)
{
    UrlResult result;
    result.error = reason;
    return result;
}

} // namespace

// One transfer on the worker thread, with its easy handle and what it has read and visited.
struct TransferEngine::Running {
    std::shared_ptr<Transfer> transfer;
    // When the worker first saw it cancelled; it then runs on, never delivered, for `QuietGrace`.
    std::optional<std::chrono::steady_clock::time_point> cancelledAt;
    CURL* easy = nullptr;
    QByteArray url;
    QList<QByteArray> visited;
    QByteArray body;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

size_t collectBody(char* data, size_t size, size_t count, void* user)
{
    QByteArray& body = *static_cast<QByteArray*>(user);
    const size_t bytes = size * count;
    if (body.size() + static_cast<qint64>(bytes) > UrlLoader::MaxBodyBytes)
        return 0; // makes curl stop with a write error
    body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

} // namespace

TransferEngine::TransferEngine(int maxRunning, int maxWaiting)
    : m_maxRunning(maxRunning)
    , m_maxWaiting(maxWaiting)
{
}

TransferEngine::~TransferEngine()
{
    stop();
}

void TransferEngine::start(const std::shared_ptr<Transfer>& transfer)
{
    if (!CurlLibrary::get()) {
        transfer->deliver(failure(QStringLiteral("the HTTP library (libcurl) could not be loaded")));
        return;
    }
    std::shared_ptr<Transfer> pushedOut;
    {
        std::lock_guard guard(m_lock);
        if (m_maxWaiting > 0 && int(m_waiting.size()) >= m_maxWaiting) {
            pushedOut = m_waiting.front();
            m_waiting.pop_front();
        }
        m_waiting.push_back(transfer);
        if (!m_worker.joinable())
            m_worker = std::thread([this] { work(); });
    }
    wake();
    if (pushedOut)
        pushedOut->deliver(failure(QStringLiteral("too many downloads waiting; the oldest was dropped")));
}

void TransferEngine::cancel(const std::shared_ptr<Transfer>& transfer)
{
    transfer->cancel();
    // A running one runs on, never delivered: the worker notes its cancel at its next turn.
    std::lock_guard guard(m_lock);
    const auto it = std::find(m_waiting.begin(), m_waiting.end(), transfer);
    if (it != m_waiting.end())
        m_waiting.erase(it);
}

void TransferEngine::stop()
{
    std::thread worker;
    {
        std::lock_guard guard(m_lock);
        if (!m_worker.joinable())
            return;
        m_stopping = true;
        worker = std::move(m_worker);
    }
    wake();
    worker.join();
    std::lock_guard guard(m_lock);
    m_waiting.clear();
    m_stopping = false;
    m_wakePending = false;
}

void TransferEngine::wake()
{
    if (m_wakePending.exchange(true))
        return;
    std::lock_guard guard(m_lock);
    if (m_multi)
        CurlLibrary::get()->multi_wakeup(m_multi);
}

void TransferEngine::work()
{
    const CurlLibrary* lib = CurlLibrary::get();
    CURLM* multi = lib->multi_init();
    lib->multi_setopt(multi, CURLMOPT_MAXCONNECTS, KeptConnections);
    {
        std::lock_guard guard(m_lock);
        m_multi = multi;
    }
    std::vector<std::unique_ptr<Running>> running;
    const auto end = [&](std::vector<std::unique_ptr<Running>>::iterator it) {
        lib->multi_remove_handle(multi, (*it)->easy);
        lib->easy_cleanup((*it)->easy);
        return running.erase(it);
    };
    while (!m_stopping) {
        const auto now = std::chrono::steady_clock::now();
        for (auto it = running.begin(); it != running.end();) {
            Running& transfer = **it;
            if (transfer.transfer->cancelled() && !transfer.cancelledAt)
                transfer.cancelledAt = now;
            it = transfer.cancelledAt && now - *transfer.cancelledAt >= QuietGrace ? end(it) : it + 1;
        }
        std::vector<std::shared_ptr<Transfer>> starting;
        // Taken before the waiting ones are looked at: a transfer that comes after is woken for.
        m_wakePending = false;
        {
            std::lock_guard guard(m_lock);
            while (int(running.size() + starting.size()) < m_maxRunning && !m_waiting.empty()) {
                starting.push_back(m_waiting.front());
                m_waiting.pop_front();
            }
        }
        for (const std::shared_ptr<Transfer>& transfer : starting) {
            auto next = std::make_unique<Running>();
            next->transfer = transfer;
            next->easy = lib->easy_init();
            if (!next->easy) {
                transfer->deliver(failure(QStringLiteral("no transfer handle")));
                continue;
            }
            CURL* curl = next->easy;
            lib->easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
            lib->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
            lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
            if (transfer->extraCaFile().isEmpty()) {
                lib->easy_setopt(curl, CURLOPT_CAINFO, SystemCaFile);
            } else {
                lib->easy_setopt(curl, CURLOPT_CAINFO, transfer->extraCaFile().constData());
                lib->easy_setopt(curl, CURLOPT_CAPATH, SystemCaFolder);
            }
            lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
            lib->easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
            lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, collectBody);
            lib->easy_setopt(curl, CURLOPT_WRITEDATA, &next->body);
            lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, next->errorText);
            next->url = transfer->target();
            next->visited << next->url;
            lib->easy_setopt(curl, CURLOPT_URL, next->url.constData());
            lib->multi_add_handle(multi, curl);
            running.push_back(std::move(next));
        }

        int active = 0;
        lib->multi_perform(multi, &active);
        int left = 0;
        bool placeFreed = false;
        while (CURLMsg* message = lib->multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto it = std::find_if(running.begin(), running.end(),
                                         [&](const auto& r) { return r->easy == message->easy_handle; });
            // The message is read before the handle is touched again: it belongs to the handle.
            const CURLcode code = message->data.result;
            if (it != running.end() && !followOrDeliver(**it, code)) {
                end(it);
                placeFreed = true;
            }
        }
        // A freed place goes to the next waiting transfer at once.
        if (!placeFreed)
            lib->multi_poll(multi, nullptr, 0, PollMilliseconds, nullptr);
    }
    while (!running.empty())
        end(running.begin());
    {
        std::lock_guard guard(m_lock);
        m_multi = nullptr;
    }
    lib->multi_cleanup(multi);
}

bool TransferEngine::followOrDeliver(Running& running, CURLcode code)
{
    const CurlLibrary* lib = CurlLibrary::get();
    CURL* curl = running.easy;
    long status = 0;
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    QString refusal;
    // A transfer no longer wanted ends with its reply: a redirect is not followed for it.
    if (running.transfer->cancelled())
        return false;
    if (code == CURLE_OK && status >= 300 && status <= 399
        && lib->easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
        const QByteArray next(location);
        if (running.visited.size() > MaxRedirects)
            refusal = QStringLiteral("too many redirects");
        else if (running.visited.contains(next))
            refusal = QStringLiteral("redirect loop");
        else if (isHttps(running.url) && !isHttps(next))
            refusal = QStringLiteral("redirect from HTTPS to plain HTTP refused");
        if (refusal.isEmpty()) {
            // The same handle takes the next hop, on a kept connection where it can.
            lib->multi_remove_handle(m_multi, curl);
            running.url = next;
            running.visited << next;
            running.body.clear();
            running.errorText[0] = 0;
            lib->easy_setopt(curl, CURLOPT_URL, running.url.constData());
            lib->multi_add_handle(m_multi, curl);
            return true;
        }
    }

    UrlResult result;
    result.status = static_cast<int>(status);
    if (!refusal.isEmpty()) {
        result.error = refusal;
    } else if (code != CURLE_OK) {
        result.error = QString::fromUtf8(running.errorText[0] ? running.errorText : lib->easy_strerror(code));
    } else if (status >= 400) {
        result.error = QStringLiteral("HTTP status %1").arg(status);
    } else {
        result.ok = true;
        result.body = running.body;
    }
    if (!m_stopping)
        running.transfer->deliver(result);
    return false;
}
