#pragma once

#include <QString>

// The table's own coloured lines, and result texts without their tags.
namespace RoomLines {

QString red(const QString& text);
QString yellow(const QString& text);

// Every tag removed (each match of "<[^>]+>"); character entities stay as they are, and a lone
// "<" or ">" left over is written as its entity so that it shows as itself.
QString withoutTags(const QString& text);

} // namespace RoomLines
