#pragma once

#include <QString>
#include <QStringView>

// A text from outside written the way it is laid out. A text layout looks for the end of a run
// that has nowhere to break once for every line it makes, so one long unbroken run costs the
// square of its length; and megabytes of text cost megabytes of layout where a screen shows a
// few hundred characters. So a run with no break opportunity by the Unicode line-breaking rules
// gets a zero-width one after every MaxRun characters, and what comes past MaxUnits characters
// and tags is cut, with "…" in its place. Text with places to break (words, Chinese, where any
// two characters may part) and runs shorter than MaxRun get no break, so they are laid out as
// they always were. A layout that does not wrap, or that finds the ends of long runs itself
// (LineWrap), takes the text with its runs kept whole.
//
// Plain text goes through `plain`; a writer of markup feeds its pieces in order to one ShownText,
// which keeps the count across them (a run goes on through tags).
class ShownText {
public:
    // What becomes of a long run without a break opportunity.
    enum class LongRuns { Break, KeepWhole };
    // Several lines of the widest text on any screen, so no run that ordinary text has gets a
    // break (a 260-digit number wraps at the width, as any run that fills lines does); short
    // enough that looking ahead to the next break costs little per line.
    static constexpr qsizetype MaxRun = 1000;
    // Far beyond what a log line, a label or a message box shows in full.
    static constexpr qsizetype MaxUnits = 4000;
    static constexpr QChar Break = QChar(0x200B);
    static constexpr QChar Ellipsis = QChar(0x2026);

    explicit ShownText(LongRuns longRuns = LongRuns::Break)
        : m_longRuns(longRuns)
    {
    }

    // `text` as it is laid out.
    static QString plain(QStringView text, LongRuns longRuns = LongRuns::Break);
    // A text of many lines (a record, one line after another) as it is laid out: each line as
    // `plain` writes it, so one overlong line is cut without taking the lines after it along.
    static QString plainLines(QStringView text);
    // A shown text as it reads: without the breaks this class adds.
    static QString withoutBreaks(QString text);
    // The first `count` characters of `text`, without half of a surrogate pair at the end.
    static QStringView leftWhole(QStringView text, qsizetype count);
    // As much of a player's text as can ever reach the screen, before it is escaped and built
    // into a line: every character is at least one unit, so nothing past MaxUnits characters is
    // shown. Taking more than that (a character may be two code units) still lets the layout
    // see that the text goes on, and cut it with "…" as before; a megabyte that came costs no
    // megabytes of escaping and copying on its way.
    static constexpr qsizetype MaxTaken = 2 * (MaxUnits + 1);
    static QString taken(const QString& text);

    // Character data as markup writes it: an entity or a character reference is one character.
    // False once the text is cut; nothing more should be written then but closing tags.
    bool appendMarkupText(QString& out, QStringView text);
    // A tag that is not a line break: one unit, and the run goes on through it.
    bool appendTag(QString& out, QStringView tag);
    // A line break (or a paragraph's tag): one unit, and a run ends there.
    bool appendLineBreak(QString& out, QStringView tag);
    bool isCut() const { return m_cut; }

private:
    // Characters in order, each one unit; with `references`, an entity or a character reference
    // is one character too. False once the text is cut.
    bool appendCharacters(QString& out, QStringView text, bool references);
    // Counts one unit; false (and "…" written) when there is no room for it.
    bool spend(QString& out);
    // One character of a run, with a break before it when the run is full.
    void extendRun(QString& out);

    LongRuns m_longRuns;
    // The last characters written since a line break, as read (a reference decoded): whether a
    // text that follows may break at its start depends on them.
    QString m_before;
    qsizetype m_run = 0;
    qsizetype m_units = 0;
    bool m_cut = false;
};
