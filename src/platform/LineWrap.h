#pragma once

#include <functional>

#include <QStringList>

class QTextDocument;
class QTextLayout;
class QTextLine;

// Lays a text layout out in lines of one width, breaking them where the layout's own line loop
// would (a word-or-anywhere wrap: at the last break opportunity that fits, or at the width in a
// run that fits no line), in time linear in the text. The layout's own loop looks for the end of
// a run without a break opportunity once for every line it makes, which costs the square of the
// run: here a line that starts inside a long run is broken at the width at once, as the layout
// ends up doing, and laid out as words only when the rest of the run fits it.
class LineWrap {
public:
    // Lays `layout` out (its text, font, formats and options set; a layout not begun), calling
    // `place` for each line once its width is set.
    static void layOut(QTextLayout& layout, qreal width, const std::function<void(QTextLine&)>& place);

    // The text of each line a laid-out layout holds, in order, as laid out (with any break
    // character in it): what a player sees row by row.
    static QStringList rows(const QTextLayout& layout);
    // The same for every block of `document`, laid out first where it is not yet.
    static QStringList rows(const QTextDocument& document);

private:
    // A run this long may fill lines: a line that starts in it is tried at the width first.
    static constexpr int LongRun = 64;
};
