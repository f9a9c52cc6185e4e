#include "platform/LineWrap.h"

#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

void LineWrap::layOut(QTextLayout& layout, qreal width, const std::function<void(QTextLine&)>& place)
{
    const QString text = layout.text();
    // The runs without a break opportunity long enough to fill a line, in order.
    struct Run {
        int start, end;
    };
    std::vector<Run> runs;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int start = 0;
    for (qsizetype end = breaks.toNextBoundary(); start < text.size(); end = breaks.toNextBoundary()) {
        if (end < 0)
            end = text.size();
        if (end - start >= LongRun)
            runs.push_back({start, int(end)});
        start = int(end);
    }
    const QTextOption words = layout.textOption();
    QTextOption anywhere = words;
    anywhere.setWrapMode(QTextOption::WrapAnywhere);
    auto run = runs.begin();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        const int from = line.textStart();
        while (run != runs.end() && run->end <= from)
            ++run;
        const bool inLongRun = run != runs.end() && run->start <= from && run->end - from >= LongRun;
        if (inLongRun && words.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere) {
            layout.setTextOption(anywhere);
            line.setLineWidth(width);
            layout.setTextOption(words);
            // The rest of the run fits: the line goes on past it as words do.
            if (line.textStart() + line.textLength() >= run->end)
                line.setLineWidth(width);
        } else {
            line.setLineWidth(width);
        }
        place(line);
    }
    layout.endLayout();
}

namespace {

// The rows of a laid-out layout of `text`.
QStringList rowsOf(const QTextLayout& layout, const QString& text)
{
    QStringList rows;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        rows << text.mid(line.textStart(), line.textLength());
    }
    return rows;
}

} // namespace

QStringList LineWrap::rows(const QTextLayout& layout)
{
    return rowsOf(layout, layout.text());
}

QStringList LineWrap::rows(const QTextDocument& document)
{
    QStringList all;
    // Asking for the size lays a rich document out; a plain text edit's lays out a block only
    // when asked for its place.
    document.documentLayout()->documentSize();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block);
        // A block's layout reads its text from the document, not from a text of its own.
        all << rowsOf(*block.layout(), block.text());
    }
    return all;
}
