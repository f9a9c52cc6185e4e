#pragma once

#include <QString>

// The table's own coloured lines, and what a line composed elsewhere may keep of its markup.
namespace RoomLines {

QString red(const QString& text);
QString yellow(const QString& text);

// A line that the room server composed for its own notices (night notes, vote results): the
// colour and emphasis tags the table's lines use stay; any other tag, and any attribute but a
// plain `color`, is shown as text. One pass over the text, no nesting kept.
QString serverMarkup(const QString& text);

// Every tag removed (each match of "<[^>]+>"); character entities stay as they are, and a lone
// "<" or ">" left over is written as its entity so that it shows as itself.
QString withoutTags(const QString& text);

} // namespace RoomLines
