#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The reply text of a web-service request, and the reason a request failed.
using ReplyHandler = std::function<void(const QString& reply)>;
using FailureHandler = std::function<void(const QString& reason)>;

// The chores every screen shares: calling the web service, encoding values for its URLs,
// masking forbidden words, packing the room server's bodies, dates, and stripping markup.
class Global {
public:
    static QString api_key();
    static QString service_url();
    static QString filtstr();

    // Starts a GET of the web service at once: `params` are "name=value" texts appended as they
    // are, in order. The reply reaches `onComplete` (when given); a failure reaches nothing.
    static void GetService(const QString& method, ReplyHandler onComplete, const QStringList& params = {});
    // The same, with a failure handler: the one request whose failure the user is told of.
    static void GetService1(const QString& method, ReplyHandler onComplete, FailureHandler onFailure,
                            const QStringList& params = {});
    // The "t" value of a request: e.g. "Tue Dec 15 17:58:51 GMT+0800 2026".
    static QString timeStamp(const QDateTime& moment);

    // ECMA-262 escape(): letters, digits and "@*_+-./" stay, other code units become "%XX" or
    // "%uXXXX".
    static QString escape(const QString& value);
    // escape(), then the first "+" only becomes "%2B": accounts were registered with exactly
    // this encoding, so it must not be "fixed".
    static QString UrlEncode(const QString& value);
    // A value taken from a server reply (a user key, a room or news id, …), made safe for a
    // request line: everything but ASCII letters, digits and "-._~" is percent-encoded as UTF-8,
    // so a normal key or number keeps its bytes and no value can add a parameter or a path.
    static QString ReplyValue(const QString& value);
    static QString FiltStr(const QString& text);

    // The UTF-8 text as a zlib stream followed by one 0 byte, as room frames carry it.
    static QByteArray Compress(const QString& text);
    // Inflates all but the last byte of a received body. Empty, truncated, corrupt or
    // over-large bodies give no value.
    static std::optional<QString> UnCompress(const QByteArray& body);
    static constexpr qsizetype MaxInflatedBytes = 4 * 1024 * 1024;

    static QDateTime ParseDate(const QString& text);
    static QString formatDate(const QString& text);
    static QString ReplaceHtml(const QString& text);
    // A player's text as ReplaceHtml strips it and ShownText::taken cuts it, read only as far as
    // what is taken: a megabyte of tags costs one pass and no copy of it.
    static QString TakenWithoutTags(const QString& text);

    // A plain notice: a message box titled "系统提示" with the one button "确认", closing by
    // itself after 5 seconds; it tells nobody how it closed.
    static void alert(const QString& message);

    static void tearDown();
};
