#pragma once

#include <QString>

#include "platform/ShownText.h"

// What the rich logs and labels let through of markup from outside (the room server's notices,
// results and tallies, and the lines the client composes around them). Only the tags and
// attributes those lines use pass: `font` with `color` and `size`, `b`, `strong`, `i`, `em`, `u`,
// `p` and `br`; any other tag is shown as the text it is, so a table or a picture costs no
// layout and loads nothing. The output is well-formed (closers matched, at most MaxDepth levels
// open) and is produced in one pass, in time and space proportional to the input; it is written
// as it is laid out (ShownText): a text past what any line shows is cut with "…".
class ServerMarkup {
public:
    static constexpr int MaxDepth = 16;

    static QString filter(const QString& html);

    // A font colour as Qt reads it: "#RRGGBB" for "#RRGGBB", "RRGGBB" (the way several of the
    // server's lines write it, and browsers accept) and "0xRRGGBB"; "#RGB" and colour names as
    // they are; empty for anything else.
    static QString color(const QString& value);
};
