#pragma once

#include <QString>
#include <QStringView>

// A text from outside written the way it is laid out. A text layout looks for the end of a run
// that has nowhere to break once for every line it makes, so one long unbroken run costs the
// square of its length; and megabytes of text cost megabytes of layout where a screen shows a
// few hundred characters. So a run gets a zero-width break opportunity after every MaxRun
// characters, and what comes past MaxUnits characters and tags is cut, with "…" in its place.
// A run that fits a line gets no break, so ordinary text is laid out as it always was.
//
// Plain text goes through `plain`; a writer of markup feeds its pieces in order to one ShownText,
// which keeps the count across them (a run goes on through tags).
class ShownText {
public:
    // Longer than a line of the widest text on any screen, so only a run that wraps anyway gets
    // a break; short enough that looking ahead to the next break costs little per line.
    static constexpr qsizetype MaxRun = 200;
    // Far beyond what a log line, a label or a message box shows in full.
    static constexpr qsizetype MaxUnits = 4000;
    static constexpr QChar Break = QChar(0x200B);
    static constexpr QChar Ellipsis = QChar(0x2026);

    // `text` as it is laid out.
    static QString plain(QStringView text);
    // A text of many lines (a record, one line after another) as it is laid out: each line as
    // `plain` writes it, so one overlong line is cut without taking the lines after it along.
    static QString plainLines(QStringView text);
    // A shown text as it reads: without the breaks this class adds.
    static QString withoutBreaks(QString text);
    // The first `count` characters of `text`, without half of a surrogate pair at the end.
    static QStringView leftWhole(QStringView text, qsizetype count);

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

    qsizetype m_run = 0;
    qsizetype m_units = 0;
    bool m_cut = false;
};
