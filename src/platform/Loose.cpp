/*
 * Converts JSON values, texts and numbers into each other. asNumber sends texts through
 * textToNumber, and both asInt overloads end in toInt32, where NaN becomes 0, so an unreadable
 * integer reads as 0. asText writes numbers with numberToText and calls itself for the items of an
 * array. The functions share no state.
 */
#include "platform/Loose.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <QJsonArray>
#include <QLocale>
#include <QStringList>

#include "platform/NumberText.h"

namespace Loose {

int toInt32(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double truncated = std::trunc(value);
    const double wrapped = std::fmod(truncated, 4294967296.0);
    // fmod keeps the sign of its dividend, so a negative remainder is moved up by 2^32 before the
    // unsigned casts: -1 becomes 4294967295, which is -1 again as an int, and 4294967297 wraps to
    // 1.
    const double positive = wrapped < 0 ? wrapped + 4294967296.0 : wrapped;
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(positive)));
}

qint64 saturateToInt64(double value, qint64 nanValue)
{
    if (std::isnan(value))
        return nanValue;
    // 2^63 is exact as a double; anything at or past it (or below -2^63) clamps.
    constexpr double Limit = 9223372036854775808.0;
    if (value >= Limit)
        return std::numeric_limits<qint64>::max();
    // Strict, unlike the test above: -2^63 itself fits the type and goes on to the cast.
    if (value < -Limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

std::optional<qint64> exactInteger(double value, qint64 min, qint64 max)
{
    // The size is checked before converting, since saturateToInt64 would clamp 2^63 to the maximum
    // and make it look like an exact value.
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) >= 9223372036854775808.0)
        return std::nullopt;
    const qint64 whole = saturateToInt64(value);
    if (whole < min || whole > max)
        return std::nullopt;
    return whole;
}

double textToNumber(const QString& text)
{
    const std::optional<QStringView> number = NumberText::trimmed(text);
    if (!number)
        return std::numeric_limits<double>::quiet_NaN();
    const QStringView trimmed = *number;
    if (trimmed.isEmpty())
        return 0;
    // "0x1F" gives 31; a bare "0x" has no digits and gives NaN.
    if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const qulonglong v = trimmed.mid(2).toULongLong(&ok, 16);
        return ok ? static_cast<double>(v) : std::numeric_limits<double>::quiet_NaN();
    }
    if (trimmed == QLatin1String("Infinity") || trimmed == QLatin1String("+Infinity"))
        return std::numeric_limits<double>::infinity();
    if (trimmed == QLatin1String("-Infinity"))
        return -std::numeric_limits<double>::infinity();
    bool ok = false;
    // The C locale keeps the point as decimal separator whatever the user's system is set to.
    const double v = QLocale::c().toDouble(trimmed, &ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

QString numberToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Whole numbers below 1e21 in plain digits, as the runtime writes them; past 2^63 they no
    // longer fit a 64-bit integer, so they are written from the double itself.
    if (value == std::trunc(value) && std::fabs(value) < 9.2e18)
        return QString::number(static_cast<qlonglong>(value));
    // 1e19 is written here as 10000000000000000000, while 1e21 falls through to the exponent form.
    if (value == std::trunc(value) && std::fabs(value) < 1e21)
        return QString::number(value, 'f', 0);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double asNumber(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String:
        return textToNumber(value.toString());
    // Null is 0, but a missing key is Undefined and gets NaN below; asInt makes both 0.
    case QJsonValue::Null:
        return 0;
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

int asInt(const QJsonValue& value)
{
    return toInt32(asNumber(value));
}

int asInt(const QString& text)
{
    return toInt32(textToNumber(text));
}

QString asText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return numberToText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QStringLiteral("[object Object]");
    case QJsonValue::Array: {
        QStringList parts;
        // Nested arrays run into one list: [1,[2,3]] gives "1,2,3". A null item leaves an empty
        // place, so [1,null,2] gives "1,,2".
        for (const QJsonValue& item : value.toArray())
            parts << asText(item);
        return parts.join(QLatin1Char(','));
    }
    default:
        return QString();
    }
}

bool asBool(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double v = value.toDouble();
        // NaN compares unequal to 0, so it needs a test of its own to count as false.
        return v != 0 && !std::isnan(v);
    }
    case QJsonValue::String:
        // The content is not read: "0" and "false" are both true here.
        return !value.toString().isEmpty();
    case QJsonValue::Object:
    case QJsonValue::Array:
        return true;
    default:
        return false;
    }
}

} // namespace Loose
