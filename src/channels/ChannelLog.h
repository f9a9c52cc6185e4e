#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QStringList>

#include "platform/ShownText.h"

class ChatLineDocument;
class QTimer;

// The line list of a channel page: rich lines, newest on top, shown by a document that loads
// nothing and a view that follows no link. Each line may carry a tag, so lines of one kind can
// leave the list again (the ban-list lines at a sign-out).
//
// Lines come from other players, so each is laid out as ServerMarkup writes it (an overlong line
// is cut), and each is a paragraph of its own that is put on top of the others and never laid out
// again: a new line costs the same however many the page holds.
//
// A connection hands out a burst in slices, a turn of the event loop apart, so lines wait and go
// onto the page together, at most once a frame: the newest first, each below the one before, until
// the page is full; the waiting lines older than that, which would leave the page before anyone saw
// them, are never laid out. A frame puts on at most BatchLines of them and stops once it has
// worked BatchMs: the rest of the burst goes on in the next frames below the lines already put on,
// and lines that come meanwhile wait until the burst is on, so the order holds and the window
// answers in between. The lines put on and the oldest ones that leave the page go in two separate
// edits, so the document's layout hears of two small changes and lays out no line kept in between.
class ChannelLog : public QPlainTextEdit {
    Q_OBJECT
public:
    // Far more than anyone scrolls back through; past it the oldest line leaves, so a page left
    // open all day holds no more than this.
    static constexpr int MaxLines = 1000;
    // A laid-out character holds some 70 bytes: past this many the oldest line leaves too, so a
    // page of the longest lines holds under 20 MB. Room for more of them than a client keeps.
    static constexpr int MaxCharacters = 64 * ShownText::MaxUnits;
    // The page is drawn at most once a frame, so lines are put on it no more often; and in a
    // burst, no sooner than this many times as long as putting the last ones on took, so that the
    // page takes a small share of the time the connection hands out the burst in, and the longer
    // lines wait, the more of them leave before they are laid out.
    static constexpr int FrameMs = 16;
    static constexpr int PauseToWork = 4;
    // What one frame puts on at most: a small share of a frame, and a count that bounds it
    // whatever the clock says.
    static constexpr qint64 BatchMs = 8;
    static constexpr int BatchLines = 250;

    explicit ChannelLog(QWidget* parent = nullptr);

    // Puts `html` on top of the list and scrolls to it, at the next frame.
    void addLine(const QString& html, const QString& tag = QString());
    // Empties the list (the clear buttons).
    void clearLines();
    // Takes the lines of `tag` off the page at once, also those still waiting.
    void removeTagged(const QString& tag);
    // The lines on the page.
    int lineCount() const { return int(m_lines.size()); }
    // The rich lines on the page as they are laid out, newest first.
    QStringList lines() const;
    // Lines that arrived and wait for a later frame to be put on the page.
    int waitingLines() const { return int(m_waiting.size() + m_burst.size()); }
    // Puts one frame's batch of the waiting lines on the page now, newest first, as far as they
    // fit; the next frame goes on with the rest.
    void showWaiting();
    // Resources that the shown lines asked for; none is ever loaded.
    int refusedResources() const;

private:
    struct Line {
        QString html;  // as laid out
        QString tag;
        int paragraphs = 1;
        int characters = 0;  // in the document, with the paragraph break that parts it from the next
    };
    // Where a line goes: into the empty page; on top of the lines that were there, the line and
    // then the break after it, as a line that comes on its own does; or at the end, below newer
    // lines put on the empty page in the same frame, the break and then the line.
    enum class Place { Alone, AboveOlder, BelowNewer };
    // Lays `line` out at `position` and counts the paragraphs and characters it took; returns
    // the position after it.
    int put(Line& line, int position, Place place);
    // Takes the oldest `count` lines off the page, in one edit at the end of the document.
    void dropOldest(qsizetype count);

    ChatLineDocument* m_document;
    // Lays out the next batch of the burst below the burst's lines already on the page.
    void putBatch();

    QList<Line> m_lines;    // on the page, newest first
    QList<Line> m_waiting;  // not yet on the page, newest first
    // The burst being put on: its lines still to come, newest first, and how many of its lines,
    // and characters, are on top of the page so far, down to `m_burstPosition`.
    QList<Line> m_burst;
    qsizetype m_burstShown = 0;
    qsizetype m_burstCharacters = 0;
    int m_burstPosition = 0;
    qsizetype m_characters = 0;
    QTimer* m_show;
    QElapsedTimer m_lastShown;  // since the last lines were put on
    qint64 m_lastShowMs = 0;    // how long that took
};
