/*
 * Puts rich lines on a plain-text page in frame-sized batches. A new line is filtered and queued
 * newest first, and a single-shot timer then turns the queue into a burst that is laid out slice
 * by slice from the top of the page. After each slice the line list matches the document from top
 * to bottom. The paragraph and character counts stored with each line are the sole guide for
 * cutting old text off the end, so text must not be edited into the document by another path.
 */
#include "channels/ChannelLog.h"

#include <algorithm>
#include <utility>

#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "app/Size.h"
#include "platform/ChatLineDocument.h"
#include "skins/ServerMarkup.h"

ChannelLog::ChannelLog(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_document(new ChatLineDocument(this))
    , m_show(new QTimer(this))
{
    m_show->setSingleShot(true);
    connect(m_show, &QTimer::timeout, this, &ChannelLog::showWaiting);
    // QPlainTextEdit accepts only a document laid out by QPlainTextDocumentLayout, so the layout
    // has to be in place before setDocument.
    m_document->setDocumentLayout(new QPlainTextDocumentLayout(m_document));
    setDocument(m_document);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);  // a link is text, never a target
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = this->font();
    font.setPixelSize(Size::GetHeight(22));
    setFont(font);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: #CCFFFF; }"));
    viewport()->setAutoFillBackground(false);
}

void ChannelLog::addLine(const QString& html, const QString& tag)
{
    m_waiting.prepend({ServerMarkup::filter(html), tag});
    // MaxLines newer ones push a line off the page before it was ever on it.
    if (m_waiting.size() > MaxLines)
        m_waiting.removeLast();
    // A running timer is left alone, so a steady stream of lines cannot keep pushing the next
    // frame back. If the last batch took 10 ms, the pause is max(16, 4 * 10) = 40 ms; with 25 ms
    // already gone, the timer gets 15.
    if (!m_show->isActive())
        m_show->start(m_lastShown.isValid()
                          ? std::max<qint64>(0, std::max<qint64>(FrameMs, PauseToWork * m_lastShowMs) - m_lastShown.elapsed())
                          : 0);
}

void ChannelLog::clearLines()
{
    // The burst counters may stay stale here: showWaiting resets them when it takes the next
    // burst, and a timer still running finds nothing to do.
    m_waiting.clear();
    m_burst.clear();
    m_lines.clear();
    m_characters = 0;
    clear();
}

void ChannelLog::removeTagged(const QString& tag)
{
    // All lines, newest first: those waiting, the burst's lines on top, the rest of the burst and
    // the older lines below it.
    QList<Line> kept = std::exchange(m_waiting, {});
    // With no burst under way m_burst is empty, so the two parts of m_lines simply join again,
    // wherever m_burstShown splits them.
    kept.append(m_lines.mid(0, m_burstShown));
    kept.append(std::exchange(m_burst, {}));
    kept.append(m_lines.mid(m_burstShown));
    kept.removeIf([&tag](const Line& line) { return line.tag == tag; });
    m_lines.clear();
    m_characters = 0;
    clear();
    // The lines that stay are laid out again, from this frame on.
    m_waiting = std::move(kept);
    // m_burst is empty by now, so the kept lines start as one new burst at the top. Their html was
    // filtered in addLine and is not filtered twice.
    showWaiting();
}

QStringList ChannelLog::lines() const
{
    QStringList all;
    all.reserve(m_lines.size());
    for (const Line& line : m_lines)
        all << line.html;
    return all;
}

int ChannelLog::refusedResources() const
{
    return m_document->refusedResources();
}

void ChannelLog::showWaiting()
{
    QElapsedTimer work;
    work.start();
    // A new burst is taken only when the last one is finished; it starts at position 0, above
    // everything on the page.
    if (m_burst.isEmpty()) {
        if (m_waiting.isEmpty())
            return;
        m_burst = std::exchange(m_waiting, {});
        m_burstShown = 0;
        m_burstCharacters = 0;
        m_burstPosition = 0;
    }
    putBatch();
    verticalScrollBar()->setValue(0);
    if (!m_burst.isEmpty() || !m_waiting.isEmpty())
        m_show->start(FrameMs);
    m_lastShowMs = work.elapsed();
    m_lastShown.start();
}

void ChannelLog::putBatch()
{
    QElapsedTimer work;
    work.start();
    QList<Line> shown;  // newest first
    qsizetype characters = 0;
    bool full = false;
    qsizetype taken = 0;
    QTextCursor edit(m_document);
    edit.beginEditBlock();
    for (Line& line : m_burst) {
        // The burst alone fills the page, so its remaining lines, all older, could never be seen.
        if (m_burstShown + shown.size() == MaxLines) {
            full = true;
            break;
        }
        // The first line of a batch goes on whatever the clock says, so each frame makes progress.
        if (!shown.isEmpty() && (shown.size() == BatchLines || work.nsecsElapsed() >= BatchMs * 1000000))
            break;
        ++taken;
        const int start = m_burstPosition;
        const bool first = m_burstShown == 0 && shown.isEmpty();
        const Place place = m_lines.size() > m_burstShown ? Place::AboveOlder
                            : first && m_lines.isEmpty() ? Place::Alone
                                                         : Place::BelowNewer;
        m_burstPosition = put(line, m_burstPosition, place);
        // The burst's very first line is exempt: a single line longer than the cap still shows.
        if (m_burstCharacters + characters + line.characters > MaxCharacters && !first) {
            // Laid out to learn its size, it does not fit: it leaves again, and so do all older lines.
            QTextCursor cut(m_document);
            cut.setPosition(start);
            cut.setPosition(m_burstPosition, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
            m_burstPosition = start;
            full = true;
            break;
        }
        characters += line.characters;
        shown.append(std::move(line));
    }
    edit.endEditBlock();
    m_burst.remove(0, full ? m_burst.size() : taken);
    m_characters += characters;
    m_burstCharacters += characters;
    const qsizetype older = m_lines.size() - m_burstShown;  // the lines below the burst
    qsizetype leaving = 0;
    if (full) {
        leaving = older;
    } else {
        // With 900 older lines and 250 new ones, kept starts at 1150 and 150 lines leave, if the
        // characters fit.
        qsizetype kept = m_lines.size() + shown.size();
        qsizetype keptCharacters = m_characters;
        for (auto oldest = m_lines.crbegin(); leaving < older; ++oldest, ++leaving, --kept) {
            if (kept <= MaxLines && (keptCharacters <= MaxCharacters || kept == 1))
                break;
            keptCharacters -= oldest->characters;
        }
    }
    // This must come before the new lines enter m_lines, since dropOldest takes lines from the end
    // of that list and may only meet older ones.
    dropOldest(leaving);
    // With no older line left below, the burst goes on at the end of the page.
    m_burstPosition = std::min(m_burstPosition, m_document->characterCount() - 1);
    m_lines.insert(m_burstShown, shown.size(), Line());
    std::move(shown.begin(), shown.end(), m_lines.begin() + m_burstShown);
    m_burstShown += shown.size();
}

int ChannelLog::put(Line& line, int position, Place place)
{
    // An empty document already counts one block and one character, so Alone measures from 0.
    // "abc" then counts 4 characters, the same as "abc" plus its break elsewhere.
    const int paragraphs = place == Place::Alone ? 0 : m_document->blockCount();
    const int characters = place == Place::Alone ? 0 : m_document->characterCount();
    QTextCursor cursor(m_document);
    cursor.setPosition(position);
    if (place == Place::BelowNewer)
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertHtml(line.html);
    if (place == Place::AboveOlder)
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    line.paragraphs = m_document->blockCount() - paragraphs;
    line.characters = m_document->characterCount() - characters;
    return cursor.position();
}

void ChannelLog::dropOldest(qsizetype count)
{
    if (count == 0)
        return;
    int paragraphs = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Line oldest = m_lines.takeLast();
        paragraphs += oldest.paragraphs;
        m_characters -= oldest.characters;
    }
    // The last block is already one of the paragraphs to remove, so three paragraphs take two
    // steps back.
    QTextBlock start = m_document->lastBlock();
    for (int i = 1; i < paragraphs; ++i)
        start = start.previous();
    // From the break that ends the line above them to the end.
    QTextCursor cursor(m_document);
    // At least one line has to stay above the cut, or there is no break to start from; putBatch
    // never drops more than the lines below the burst.
    cursor.setPosition(start.position() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}
