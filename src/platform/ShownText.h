#pragma once

#include <QString>
#include <QStringView>

// A text from outside written the way it is laid out: megabytes of text would cost megabytes of
// layout where a screen shows a few hundred characters, so what comes past MaxUnits characters
// and tags is cut, with "…" in its place. Nothing is added to what is kept: every run wraps where
// the line is full, as a text layout wraps it. A text layout looks for the end of a run that has
// nowhere to break once for every line it makes, so a run costs it the square of its length; the
// cut bounds that too (a run of MaxUnits characters on lines of a few characters takes some
// 20 ms), where a forced break every so many characters made the line it fell in stop short.
//
// Plain text goes through `plain`; a writer of markup feeds its pieces in order to one ShownText,
// which keeps the count across them.
class ShownText {
public:
    // Far beyond what a log line, a label or a message box shows in full.
    static constexpr qsizetype MaxUnits = 4000;
    static constexpr QChar Ellipsis = QChar(0x2026);

    // `text` as it is laid out.
    static QString plain(QStringView text);
    // A text of many lines (a record, one line after another) as it is laid out: each line as
    // `plain` writes it, so one overlong line is cut without taking the lines after it along.
    static QString plainLines(QStringView text);
    // The first `count` characters of `text`, without half of a surrogate pair at the end.
    static QStringView leftWhole(QStringView text, qsizetype count);
    // `text` when it has at most `count` characters; else its first `count` whole characters
    // and "…", so the player sees that it goes on.
    static QString cut(const QString& text, qsizetype count);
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
    // A tag, a line break among them: one unit.
    bool appendTag(QString& out, QStringView tag);
    bool isCut() const { return m_cut; }

private:
    // Characters in order, each one unit; with `references`, an entity or a character reference
    // is one character too. False once the text is cut.
    bool appendCharacters(QString& out, QStringView text, bool references);
    // Counts one unit; false (and "…" written) when there is no room for it.
    bool spend(QString& out);

    qsizetype m_units = 0;
    bool m_cut = false;
};
