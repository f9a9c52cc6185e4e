/*
 * Opens libcurl at run time and fills one table of function pointers from it. CurlLibrary::get
 * runs load once and hands out its result, which is the table only if the library opens, each
 * listed name resolves and the global initialisation succeeds.
 */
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
    // The chain stops at the first name that is not found and leaves the pointers after it null,
    // so a partly filled table must not reach a caller.
    const bool complete = resolve(library, "curl_global_init", curl.global_init)
        && resolve(library, "curl_easy_init", curl.easy_init) && resolve(library, "curl_easy_setopt", curl.easy_setopt)
        && resolve(library, "curl_easy_perform", curl.easy_perform)
        && resolve(library, "curl_easy_getinfo", curl.easy_getinfo)
        && resolve(library, "curl_easy_cleanup", curl.easy_cleanup)
        && resolve(library, "curl_easy_strerror", curl.easy_strerror)
        && resolve(library, "curl_multi_init", curl.multi_init) && resolve(library, "curl_multi_setopt", curl.multi_setopt)
        && resolve(library, "curl_multi_add_handle", curl.multi_add_handle)
        && resolve(library, "curl_multi_remove_handle", curl.multi_remove_handle)
        && resolve(library, "curl_multi_perform", curl.multi_perform)
        && resolve(library, "curl_multi_poll", curl.multi_poll)
        && resolve(library, "curl_multi_wakeup", curl.multi_wakeup)
        && resolve(library, "curl_multi_info_read", curl.multi_info_read)
        && resolve(library, "curl_multi_cleanup", curl.multi_cleanup);
    // The order matters: with an incomplete table global_init may be null, and the short circuit
    // keeps it from being called.
    if (!complete || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &curl;
}

} // namespace

const CurlLibrary* CurlLibrary::get()
{
    static std::once_flag once;
    static const CurlLibrary* loaded = nullptr;
    // A failed load is remembered as null too; later calls do not try again.
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}
