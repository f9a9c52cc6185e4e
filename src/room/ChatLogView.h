#pragma once

#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <memory>

#include <optional>
#include <unordered_map>
#include <vector>

#include <QAbstractScrollArea>
#include <QSet>
#include <QTextLayout>

#include "platform/ChatLine.h"

class ChatLineDocument;
class ChatLogPacer;
class RoomLog;

// Shows a table log, newest line on top. Each line is read once, when it arrives, into its text
// and spans and measured with one text layout, broken into rows where a plain layout breaks them
// but in time linear in the line (LineWrap), so its long runs need no breaks of their own; a new
// line is put in front of the others without touching them. The lines are laid out again only when the text size or the leading changes, or
// for a new width, and then only those whose wrapping the width can change. Only the layouts of
// recently shown lines are kept, so a long log costs its text and not a layout per line. The rare
// line whose markup needs a whole document (paragraphs) is laid out as one (ChatLineDocument);
// lines show no links and load nothing.
//
// Lines are measured at once while they come at a reading pace. In a burst (many lines within one
// frame), and after a change of size or width, the lines out of sight wait: until measured, a line
// counts with the height of its kind (the last one measured, or its old height) in the scroll
// range, and they are measured newest first, a millisecond at a time, in the turns that the
// reader leaves free (ChatLogPacer keeps that time). A line is always measured before it is
// drawn. The view holds the lines its log holds: when the log lets its oldest line go, so does
// the view, with its height.
class ChatLogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ChatLogView(QWidget* parent = nullptr);
    ~ChatLogView() override;

    // Follows `log` from now on, starting from the lines it already holds.
    void setLog(RoomLog* log);
    RoomLog* log() const { return m_log; }

    int fontSize() const { return m_fontSize; }
    void setFontSize(int pixels);
    void setLeading(int pixels);
    void setPaddingBottom(int pixels);
    void setTextColor(const QColor& color);

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // The lines as the player reads them, newest first, one per line of text: the newest whole
    // lines that fit in `maxChars` characters with their line breaks.
    QString plainText(qsizetype maxChars = std::numeric_limits<qsizetype>::max()) const;
    // The rows that line `index` (0 the newest) is drawn in at the present width, each as laid
    // out (LineWrap::rows).
    QStringList rows(int index);
    // Resources the shown lines asked for; none is ever loaded.
    int refusedResources() const;
    // The height of all lines together, every line measured (those waiting are measured now).
    int contentHeight();
    // How many times a line has been measured (laid out for its height), for checking that the
    // logs are not laid out again for nothing; the lines waiting are measured first. Laying out a
    // shown line to draw it is not counted.
    quint64 measurements();
    // How many lines wait to be measured.
    int waitingLines() const { return m_waiting; }
    // How many lines were filtered and read from their markup: a line the same as one of the last
    // few read is taken from them and not counted.
    quint64 reads() const { return m_reads; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Line {
        quint64 id = 0;
        std::optional<ChatLine> rich;
        QString html;  // only for a line laid out as a document
        int height = 0;
        // The widest of its rows, and whether it broke anywhere but at its own line breaks: a
        // line that did not wrap keeps its height at any width it still fits.
        qreal natural = 0;
        bool wrapped = false;
        // Not measured at the current size and width: `height` is a stand-in until it is.
        bool waiting = false;
        int refused = 0;
    };
    // A line as the allow-list lets it through, and read into text and spans when it can be.
    struct Read {
        QString filtered;
        std::optional<ChatLine> rich;
    };
    // What a shown line is drawn from.
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        std::unique_ptr<ChatLineDocument> document;
    };
    void prepend(const QString& html);
    void dropOldest();
    void clearLines();
    // The line's layout for drawing, from the cache or laid out again at the current width.
    Laid& laid(Line& line);
    std::unique_ptr<ChatLineDocument> parse(const QString& html) const;
    // The line of `html` filtered and read, or taken from the last few read.
    const Read& read(const QString& html);
    // Lays the line out into `into` (or a scratch layout) and stores its height.
    void measure(Line& line, Laid* into);
    QFont font() const;
    int layoutWidth() const;
    void trimLaid(const QSet<quint64>& shown);
    // Lays out the lines in sight (measuring those still waiting), hands each to `draw` (if any)
    // with its top, and lets go of the layouts of lines no longer in sight.
    void layOutShown(const std::function<void(Line&, Laid&, int)>& draw);
    // All lines again (a new text size or leading), or only those a new width can change.
    void relayout(bool all);
    void updateScrollRange();
    // The line of an id, if the log still holds it.
    Line* lineOf(quint64 id);
    // Leaves the line to be measured later; its present height stands in until then.
    void wait(Line& line);
    // Measures waiting lines, newest first, for at most `budgetUs` (all of them for a negative
    // budget); returns whether any height changed.
    bool measureWaiting(qint64 budgetUs);
    // Every waiting line measured now, and the scroll range made to fit.
    void measureAllWaiting();
    // One turn of measuring waiting lines, newest first.
    void measureTurn();

    RoomLog* m_log = nullptr;
    std::deque<Line> m_lines;
    quint64 m_nextId = 0;
    // Layouts of the lines shown lately, by line id; trimmed after painting.
    std::unordered_map<quint64, Laid> m_laid;
    static constexpr size_t KeptLayouts = 300;
    QTextLayout m_scratch;
    int m_width = -1;  // the width the lines were laid out for
    quint64 m_measured = 0;
    // The last lines read, by their markup, the oldest replaced first. A flood repeats the same few
    // fixed lines (a phase's notice, the night's call), and each would be filtered and read again
    // with every frame; the same text always reads the same.
    static constexpr size_t RecentReads = 8;
    std::array<std::pair<QString, Read>, RecentReads> m_recentReads;
    size_t m_nextRecent = 0;
    quint64 m_reads = 0;
    int m_contentHeight = 0;
    // Ids of lines left to measure, oldest first (some may have been measured since, or gone).
    std::vector<quint64> m_toMeasure;
    int m_waiting = 0;
    // The height of the last rich line measured: what a new line stands in with in a burst.
    int m_lastHeight = 0;
    ChatLogPacer* m_pacer;
    int m_fontSize = 22;
    int m_leading = 0;
    int m_paddingBottom = 0;
    QColor m_color = QColor(0xEF, 0xEF, 0xEF);
};
