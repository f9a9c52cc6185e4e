#include "channels/ChannelLog.h"

#include <QScrollBar>

#include "app/Size.h"
#include "platform/ChatLineDocument.h"

ChannelLog::ChannelLog(QWidget* parent)
    : QTextEdit(parent)
    , m_document(new ChatLineDocument(this))
{
    setDocument(m_document);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);  // a link is text, never a target
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font = this->font();
    font.setPixelSize(Size::GetHeight(22));
    setFont(font);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: #CCFFFF; }"));
    viewport()->setAutoFillBackground(false);
}

void ChannelLog::addLine(const QString& html, const QString& tag)
{
    m_lines.prepend({html, tag});
    render();
}

void ChannelLog::clearLines()
{
    m_lines.clear();
    render();
}

void ChannelLog::removeTagged(const QString& tag)
{
    m_lines.removeIf([&tag](const Line& line) { return line.tag == tag; });
    render();
}

QStringList ChannelLog::lines() const
{
    QStringList all;
    for (const Line& line : m_lines)
        all << line.html;
    return all;
}

int ChannelLog::refusedResources() const
{
    return m_document->refusedResources();
}

void ChannelLog::render()
{
    QString all;
    for (const Line& line : std::as_const(m_lines))
        all += line.html + QStringLiteral("<br/>");
    setHtml(all);
    verticalScrollBar()->setValue(0);
}
