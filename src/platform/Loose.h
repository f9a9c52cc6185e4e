#pragma once

#include <QJsonValue>
#include <QString>

// The loose value rules the servers' data was written for: numbers and texts convert into each
// other, a missing key reads as its default, and nothing ever throws. One place, so every reader
// of server data agrees on the same conversions.
namespace Loose {

// ECMAScript ToInt32: truncates toward zero and wraps into 32 bits; NaN and infinities give 0.
int toInt32(double value);

// A number read from text the way the runtime's Number() does: leading and trailing white space
// ignored, empty text 0, anything unreadable NaN.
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
