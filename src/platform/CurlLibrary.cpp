#include "platform/CurlLibrary.h"

#include <mutex>

#include <QLibrary>

namespace {

template <typename Function>
bool resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

const CurlLibrary* load()
{
    // The soname of libcurl's current interface; the library stays loaded for the whole run.
    static QLibrary library(QStringLiteral("curl"), 4);
    static CurlLibrary curl;
    if (!library.load())
        return nullptr;
    const bool complete = resolve(library, "curl_global_init", curl.global_init)
        && resolve(library, "curl_easy_init", curl.easy_init) && resolve(library, "curl_easy_setopt", curl.easy_setopt)
        && resolve(library, "curl_easy_perform", curl.easy_perform)
        && resolve(library, "curl_easy_getinfo", curl.easy_getinfo)
        && resolve(library, "curl_easy_cleanup", curl.easy_cleanup)
        && resolve(library, "curl_easy_strerror", curl.easy_strerror);
    if (!complete || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &curl;
}

} // namespace

const CurlLibrary* CurlLibrary::get()
{
    static std::once_flag once;
    static const CurlLibrary* loaded = nullptr;
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}
