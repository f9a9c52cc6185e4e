#include "channels/ChannelLog.h"

#include <utility>

#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "app/Size.h"
#include "platform/ChatLineDocument.h"
#include "skins/ServerMarkup.h"

ChannelLog::ChannelLog(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_document(new ChatLineDocument(this))
{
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
    // One edit of the document: its layout hears of the change once, and no cursor lays out the
    // paragraph it stops in (the oldest line, about to leave, or one nobody scrolled to).
    QTextCursor edit(m_document);
    edit.beginEditBlock();
    putOnTop({ServerMarkup::filter(html), tag});
    while (m_lines.size() > MaxLines || (m_characters > MaxCharacters && m_lines.size() > 1))
        dropOldest();
    edit.endEditBlock();
    verticalScrollBar()->setValue(0);
}

void ChannelLog::clearLines()
{
    m_lines.clear();
    m_characters = 0;
    clear();
}

void ChannelLog::removeTagged(const QString& tag)
{
    QList<Line> kept = std::exchange(m_lines, {});
    kept.removeIf([&tag](const Line& line) { return line.tag == tag; });
    m_characters = 0;
    clear();
    QTextCursor edit(m_document);
    edit.beginEditBlock();
    for (auto line = kept.crbegin(); line != kept.crend(); ++line)
        putOnTop(*line);
    edit.endEditBlock();
    verticalScrollBar()->setValue(0);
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

void ChannelLog::putOnTop(Line line)
{
    // The line goes in front of the first paragraph and a break is put after it: the lines below
    // keep their paragraphs and their layouts.
    const bool first = m_lines.isEmpty();
    const int paragraphs = first ? 0 : m_document->blockCount();
    const int characters = first ? 0 : m_document->characterCount();
    QTextCursor cursor(m_document);
    cursor.insertHtml(line.html);
    if (!first)
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    line.paragraphs = m_document->blockCount() - paragraphs;
    line.characters = m_document->characterCount() - characters;
    m_characters += line.characters;
    m_lines.prepend(std::move(line));
}

void ChannelLog::dropOldest()
{
    const Line oldest = m_lines.takeLast();
    m_characters -= oldest.characters;
    QTextBlock start = m_document->lastBlock();
    for (int i = 1; i < oldest.paragraphs; ++i)
        start = start.previous();
    // From the break that ends the line above it to the end.
    QTextCursor cursor(m_document);
    cursor.setPosition(start.position() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}
