/*
 * Sends requests to the web service and supplies the text helpers used around them: escaping, word
 * filtering, tag removal, zlib packing and date handling. A request builds its URL from the shared
 * State, loads it with a UrlLoader owned by that State, and passes the reply body or failure
 * reason to the State's ReplyReader along with the caller's handler. State copies the AppConfig
 * values when it is constructed, so the configuration has to be in force before anything here
 * touches it. tearDown drops the State together with its loaders and reader.
 */
#include "app/Global.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <zlib.h>

#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QUrl>

#include "app/Alert.h"
#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/ReplyReader.h"
#include "platform/Clock.h"
#include "platform/LazyInstance.h"
#include "platform/Loose.h"
#include "platform/ShownText.h"
#include "platform/UrlLoader.h"

namespace {

// Later calls to AppConfig::setCurrent do not change a State that already exists, since the key,
// word list and service address are copies.
struct State {
    State()
        : apiKey(AppConfig::current().apiKey)
        , filtstr(AppConfig::current().filtstr)
        , serviceUrl(QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/Service/Service.aspx"))
    {
        // Set during construction, so it is in place before request can create its first loader,
        // which needs this State as parent.
        UrlLoader::setExtraCaFile(AppConfig::current().extraCaFile);
    }

    QString apiKey;
    QString filtstr;
    QString serviceUrl;
    // Parent of the loaders in flight: dropping the state drops their late replies too.
    QObject loaders;
    // Reads the replies off the window's thread; dropped first, with what it still holds.
    ReplyReader replies;
};

State& state() { return LazyInstance<State>::get(); }

// Parameters are appended exactly as given, so callers pass complete name=value pieces with the
// values already escaped. The failure handler is null when the call comes from GetService.
void request(const QString& method, ReplyHandler onComplete, FailureHandler onFailure, const QStringList& params)
{
    QString url = state().serviceUrl + QStringLiteral("?api_key=") + state().apiKey + QStringLiteral("&method=") + method;
    for (const QString& param : params)
        url += QLatin1Char('&') + param;
    url += QStringLiteral("&t=") + Global::timeStamp(Clock::now());

    auto* loader = new UrlLoader(&state().loaders);
    // The loader is also the context object, so the connection ends with it. It is released with
    // deleteLater because this code runs inside the loader's own signal.
    QObject::connect(loader, &UrlLoader::complete, loader, [loader, onComplete] {
        loader->deleteLater();
        state().replies.complete(loader->result().body, onComplete);
    });
    QObject::connect(loader, &UrlLoader::ioError, loader, [loader, onFailure](const QString& reason) {
        loader->deleteLater();
        state().replies.fail(reason, onFailure);
    });
    loader->load(url);
}

// `text` with every tag ("<", at least one character other than ">", then ">") taken out, read
// from the start until `limit` code units are kept. A tag ends at the first ">" after its "<", so
// each character is looked at once or twice, however the brackets stand.
QString withoutTags(QStringView text, qsizetype limit)
{
    // For example "a<b>c<>d" gives "ac<>d": "<b>" is dropped, while "<>" has nothing between its
    // brackets and is therefore kept as text.
    QString kept;
    kept.reserve(std::min(text.size(), limit));
    // Cuts each piece to the room left, so the result never grows past the limit.
    const auto keep = [&](QStringView piece) { kept += piece.first(std::min(piece.size(), limit - kept.size())); };
    qsizetype from = 0;
    while (from < text.size() && kept.size() < limit) {
        const qsizetype open = text.indexOf(u'<', from);
        if (open < 0)
            break;
        keep(text.sliced(from, open - from));
        const qsizetype close = text.indexOf(u'>', open + 1);
        // Stopping here also keeps the work linear: a text of many "<" and no ">" would otherwise
        // be scanned to its end once for each bracket.
        if (close < 0) {
            from = open;  // no tag can end any more: the rest is kept as it is
            break;
        }
        if (close > open + 1) {
            from = close + 1;
        } else {
            keep(u"<");
            from = open + 1;
        }
    }
    if (from < text.size())
        keep(text.sliced(from));
    return kept;
}

} // namespace

QString Global::api_key() { return state().apiKey; }
QString Global::service_url() { return state().serviceUrl; }
QString Global::filtstr() { return state().filtstr; }

void Global::GetService(const QString& method, ReplyHandler onComplete, const QStringList& params)
{
    request(method, std::move(onComplete), nullptr, params);
}

void Global::GetService1(const QString& method, ReplyHandler onComplete, FailureHandler onFailure,
                         const QStringList& params)
{
    request(method, std::move(onComplete), std::move(onFailure), params);
}

QString Global::timeStamp(const QDateTime& moment)
{
    // The C locale keeps day and month names in English whatever the user's language.
    const QLocale c = QLocale::c();
    // The sign is written separately, and hours and minutes come from the absolute value: an
    // offset of -210 minutes becomes GMT-0330.
    const int offset = moment.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("GMT%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(c.dayName(moment.date().dayOfWeek(), QLocale::ShortFormat),
             c.monthName(moment.date().month(), QLocale::ShortFormat), QString::number(moment.date().day()),
             moment.time().toString(QStringLiteral("HH:mm:ss")), zone, QString::number(moment.date().year()));
}

// Works on UTF-16 code units, not on UTF-8 bytes: a space becomes %20, U+00E9 becomes %E9 and
// U+4E2D becomes %u4E2D. A character outside the basic plane yields two %u groups, one for each
// surrogate. "+" is in the unreserved set and passes through.
QString Global::escape(const QString& value)
{
    static const QByteArray unreserved("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@*_+-./");
    QString out;
    out.reserve(value.size() * 3);
    for (const QChar ch : value) {
        const char16_t unit = ch.unicode();
        if (unit < 128 && unreserved.contains(static_cast<char>(unit)))
            out += ch;
        else if (unit < 256)
            out += QLatin1Char('%') + QString::number(unit, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += QStringLiteral("%u") + QString::number(unit, 16).rightJustified(4, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString Global::UrlEncode(const QString& value)
{
    QString out = escape(value);
    const qsizetype plus = out.indexOf(QLatin1Char('+'));
    if (plus >= 0)
        out.replace(plus, 1, QStringLiteral("%2B"));
    return out;
}

// Percent-encodes the UTF-8 bytes, so U+4E2D gives %E4%B8%AD where escape gives %u4E2D. The
// encoded form is pure ASCII, which makes the Latin-1 conversion lossless.
QString Global::ReplyValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString Global::FiltStr(const QString& text)
{
    // The word list is split once per list, not once per line: every chat line passes here.
    static QString splitFrom;
    static QStringList words;
    const QString& list = state().filtstr;
    // Once copied, splitFrom normally shares its buffer with the list, so the cheap pointer test
    // settles most calls. The texts are compared only when the buffers differ, and the words are
    // split again only when the contents do too.
    if (!splitFrom.isSharedWith(list) && splitFrom != list) {
        splitFrom = list;
        words = list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    QString result = text;
    // Words apply in list order, each to the result of those before it. With the list "ab,abc",
    // the text "abc" becomes "*c", and the second word no longer matches.
    for (const QString& word : std::as_const(words)) {
        if (word.isEmpty())
            continue;
        const qsizetype at = result.indexOf(word);
        if (at >= 0)
            result.replace(at, word.size(), QStringLiteral("*"));
    }
    return result;
}

// Produces a zlib stream followed by one zero byte, the trailing byte that UnCompress leaves out.
// Even an empty text gives a non-empty stream, so an empty result means that compression failed.
QByteArray Global::Compress(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // On entry to compress, size is the capacity of the buffer, here the worst case for this
    // input; on return it is the length actually written.
    uLongf size = compressBound(static_cast<uLong>(utf8.size()));
    QByteArray out(static_cast<qsizetype>(size) + 1, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(utf8.constData()),
                 static_cast<uLong>(utf8.size())) != Z_OK)
        return QByteArray();
    out.resize(static_cast<qsizetype>(size) + 1);
    out[static_cast<qsizetype>(size)] = '\0';
    return out;
}

// An empty optional means the body could not be inflated completely, while an empty string is a
// valid result. Partial output is never returned.
std::optional<QString> Global::UnCompress(const QByteArray& body)
{
    if (body.size() < 2)
        return std::nullopt;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    // The last byte of the body is not part of the stream, which is why a body needs at least two
    // bytes.
    stream.avail_in = static_cast<uInt>(body.size() - 1);
    QByteArray out;
    char chunk[16384];
    int code = Z_OK;
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        code = inflate(&stream, Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END)
            break;
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        // Checked after each chunk, so a small body that inflates enormously is stopped at most
        // one 16384-byte chunk past the limit.
        if (out.size() > MaxInflatedBytes) {
            code = Z_MEM_ERROR;
            break;
        }
        // Spare room in the chunk shows that inflate had nothing more to write. A completely
        // filled chunk may leave output pending even with no input left, so in that case the loop
        // goes round again.
        if (code == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            code = Z_BUF_ERROR; // the stream stops before its end: truncated
            break;
        }
    }
    inflateEnd(&stream);
    if (code != Z_STREAM_END)
        return std::nullopt;
    return QString::fromUtf8(out);
}

// Lenient parsing: missing or non-numeric parts count as 0 and an empty text means the current
// time. "2024-13-01 25:00:00" becomes 01:00 on 2 January 2025, since month 13 rolls into the next
// year and hour 25 into the next day.
QDateTime Global::ParseDate(const QString& text)
{
    if (text.isEmpty())
        return Clock::now();
    const QStringList parts = text.split(QLatin1Char(' '));
    const QStringList day = parts[0].split(QLatin1Char('-'));
    const QStringList time = parts.size() > 1 ? parts[1].split(QLatin1Char(':')) : QStringList();
    auto piece = [](const QStringList& list, int i) {
        const double v = i < list.size() ? Loose::textToNumber(list[i]) : 0;
        return std::isnan(v) ? 0 : Loose::toInt32(v);
    };
    int year = piece(day, 0);
    if (year >= 0 && year <= 99)
        year += 1900;
    // Out-of-range parts roll over into the next unit, as the runtime's dates do.
    const QDate date = QDate(year, 1, 1).addMonths(piece(day, 1) - 1).addDays(piece(day, 2) - 1);
    const qint64 seconds = qint64(piece(time, 0)) * 3600 + qint64(piece(time, 1)) * 60 + piece(time, 2);
    return QDateTime(date, QTime(0, 0)).addSecs(seconds);
}

// Stricter than ParseDate: a text that does not fit the pattern or names an impossible day, such
// as 30 February, gives an empty string instead of rolling over. "2024/3/5 7:08" becomes
// "2024-03-05 07:08:00".
QString Global::formatDate(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,4})[-/](\\d{1,2})[-/](\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return QString();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Groups that did not take part in the match are empty and convert to 0, so a date alone means
    // midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return QString();
    return QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void Global::alert(const QString& message)
{
    Alert::show(message, QStringLiteral("系统提示"), QString(), nullptr, {}, true);
}

QString Global::ReplaceHtml(const QString& text)
{
    // Removing tags never lengthens the text, so its own size as limit means that nothing is cut.
    return withoutTags(text, text.size());
}

QString Global::TakenWithoutTags(const QString& text)
{
    // One unit past what is taken, so that the cut sees the text go on as it does in the whole.
    return ShownText::taken(withoutTags(text, ShownText::MaxTaken + 1));
}

// The word split cached in FiltStr is a function static and outlives this call; its comparison
// with the current list picks up a changed one.
void Global::tearDown()
{
    LazyInstance<State>::reset();
}
