#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/ShownText.h"

// One of the table's rich-text logs: lines pass the forbidden-word filter and the newest line
// stands on top. The log is a list of lines: adding one never rebuilds the history, and the
// view that shows it follows `lineAdded`, `oldestDropped` and `cleared`. Whatever a server sends,
// the log stays bounded: it keeps its newest MaxLines lines, each of at most MaxLineLength
// characters.
class RoomLog : public QObject {
    Q_OBJECT
public:
    // Several times the lines of a long game, which all stay; a flood pushes the oldest out.
    static constexpr qsizetype MaxLines = 3000;
    // No more of a line than a log shows of one (ShownText::MaxUnits characters); markup in it
    // makes it show less, which only a flood of markup does. The rest is cut, with "…" in its
    // place; the cut may fall inside a tag or a reference, which then shows as the text it is.
    static constexpr qsizetype MaxLineLength = ShownText::MaxUnits;
    // A record opened from a log (a channel's record, a player's speeches) shows the newest
    // whole lines up to this many characters: all of a long game's lines, but not the whole of a
    // log full of the longest lines, which the record would take far longer than a frame to lay
    // out when opened.
    static constexpr qsizetype MaxRecordChars = 64 * MaxLineLength;

    explicit RoomLog(QObject* parent = nullptr);

    void add(const QString& text);
    void clear();
    // The lines as written (after the filter and the cut), newest first.
    const QStringList& lines() const { return m_lines; }

    // Of `count` lines about to be added one after another, the index of the first that the log
    // keeps: building those before it would only push them out again.
    static qsizetype firstKept(qsizetype count);

signals:
    void lineAdded(const QString& line);
    void oldestDropped();
    void cleared();

private:
    QStringList m_lines;
};
