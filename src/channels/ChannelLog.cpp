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
    if (!m_show->isActive())
        m_show->start(m_lastShown.isValid()
                          ? std::max<qint64>(0, std::max<qint64>(FrameMs, PauseToWork * m_lastShowMs) - m_lastShown.elapsed())
                          : 0);
}

void ChannelLog::clearLines()
{
    m_waiting.clear();
    m_lines.clear();
    m_characters = 0;
    clear();
}

void ChannelLog::removeTagged(const QString& tag)
{
    const auto tagged = [&tag](const Line& line) { return line.tag == tag; };
    m_waiting.removeIf(tagged);
    QList<Line> kept = std::exchange(m_lines, {});
    kept.removeIf(tagged);
    m_characters = 0;
    clear();
    // The lines that stay are laid out again at once, below those that were waiting.
    m_waiting.append(std::move(kept));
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
    if (m_waiting.isEmpty())
        return;
    QList<Line> waiting = std::exchange(m_waiting, {});
    QList<Line> shown;  // newest first
    qsizetype characters = 0;
    bool full = false;
    int position = 0;
    QTextCursor edit(m_document);
    edit.beginEditBlock();
    for (Line& line : waiting) {
        if (shown.size() == MaxLines) {
            full = true;
            break;
        }
        const int start = position;
        const Place place = !m_lines.isEmpty() ? Place::AboveOlder : shown.isEmpty() ? Place::Alone : Place::BelowNewer;
        position = put(line, position, place);
        if (characters + line.characters > MaxCharacters && !shown.isEmpty()) {
            // Laid out to learn its size, it does not fit: it leaves again, and so do all older lines.
            QTextCursor cut(m_document);
            cut.setPosition(start);
            cut.setPosition(position, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
            full = true;
            break;
        }
        characters += line.characters;
        shown.append(std::move(line));
    }
    edit.endEditBlock();
    m_characters += characters;
    qsizetype leaving = 0;
    if (full) {
        leaving = m_lines.size();
    } else {
        qsizetype kept = shown.size() + m_lines.size();
        qsizetype keptCharacters = m_characters;
        for (auto oldest = m_lines.crbegin(); oldest != m_lines.crend(); ++oldest, ++leaving, --kept) {
            if (kept <= MaxLines && (keptCharacters <= MaxCharacters || kept == 1))
                break;
            keptCharacters -= oldest->characters;
        }
    }
    dropOldest(leaving);
    shown.append(std::move(m_lines));
    m_lines = std::move(shown);
    verticalScrollBar()->setValue(0);
    m_lastShowMs = work.elapsed();
    m_lastShown.start();
}

int ChannelLog::put(Line& line, int position, Place place)
{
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
    QTextBlock start = m_document->lastBlock();
    for (int i = 1; i < paragraphs; ++i)
        start = start.previous();
    // From the break that ends the line above them to the end.
    QTextCursor cursor(m_document);
    cursor.setPosition(start.position() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}
