#pragma once

#include <optional>

#include <QJsonValue>
#include <QString>

// The loose value rules the servers' data was written for: numbers and texts convert into each
// other, a missing key reads as its default, and nothing ever throws. One place, so every reader
// of server data agrees on the same conversions.
namespace Loose {

// ECMAScript ToInt32: truncates toward zero and wraps into 32 bits; NaN and infinities give 0.
int toInt32(double value);

// A whole number of milliseconds, a transaction number or an id taken from a double from the
// wire: truncated toward zero and clamped into the type's range; NaN gives `nanValue`. Never the
// undefined behaviour of a plain cast of an out-of-range double.
qint64 saturateToInt64(double value, qint64 nanValue = 0);
// The exact whole number in [min, max] that `value` holds, or nothing (fractions, NaN, range).
std::optional<qint64> exactInteger(double value, qint64 min, qint64 max);

// A number read from text the way the runtime's Number() does: leading and trailing white space
// ignored, empty text 0, anything unreadable NaN, and so is a text longer than any number
// (`NumberText::MaxLength`).
double textToNumber(const QString& text);

// Shortest decimal form of a number: 7 → "7", 7.5 → "7.5", NaN → "NaN".
QString numberToText(double value);

double asNumber(const QJsonValue& value);
int asInt(const QJsonValue& value);
int asInt(const QString& text);
// Undefined and null read as the empty text, Booleans as "true"/"false".
QString asText(const QJsonValue& value);
// Truthiness: false, 0, NaN, "", null and undefined are false; everything else is true.
bool asBool(const QJsonValue& value);

} // namespace Loose
