#include "room/ChatLogView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>

#include "platform/ChatLineDocument.h"
#include "room/RoomLog.h"
#include "skins/ServerMarkup.h"
#include "skins/TextLabel.h"

ChatLogView::ChatLogView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QAbstractScrollArea{background:transparent;}"));
}

ChatLogView::~ChatLogView() = default;

void ChatLogView::setLog(RoomLog* log)
{
    if (m_log)
        m_log->disconnect(this);
    m_log = log;
    clearLines();
    if (!log)
        return;
    const QStringList& lines = log->lines();
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        prepend(*it);
    connect(log, &RoomLog::lineAdded, this, &ChatLogView::prepend);
    connect(log, &RoomLog::cleared, this, &ChatLogView::clearLines);
}

void ChatLogView::setFontSize(int pixels)
{
    // Text sizes below 1 pixel cannot be drawn; the stored size is the caller's business.
    m_fontSize = std::max(1, pixels);
    relayout();
}

void ChatLogView::setLeading(int pixels)
{
    m_leading = pixels;
    relayout();
}

void ChatLogView::setPaddingBottom(int pixels)
{
    m_paddingBottom = pixels;
    updateScrollRange();
}

void ChatLogView::setTextColor(const QColor& color)
{
    m_color = color;
    viewport()->update();
}

std::unique_ptr<ChatLineDocument> ChatLogView::parse(const QString& html) const
{
    auto document = std::make_unique<ChatLineDocument>();
    document->setDocumentMargin(1);
    QFont font(TextLabel::FontFamily);
    font.setPixelSize(m_fontSize);
    document->setDefaultFont(font);
    document->setHtml(html);
    document->setTextWidth(std::max(1, viewport()->width()));
    return document;
}

ChatLineDocument* ChatLogView::document(Line& line)
{
    auto cached = m_documents.find(line.id);
    if (cached != m_documents.end())
        return cached->second.get();
    return m_documents.emplace(line.id, parse(line.html)).first->second.get();
}

void ChatLogView::layoutLine(Line& line)
{
    auto cached = m_documents.find(line.id);
    if (cached == m_documents.end()) {
        // A line out of sight is measured and not kept.
        line.height = static_cast<int>(std::ceil(parse(line.html)->size().height())) + m_leading;
        return;
    }
    ChatLineDocument* doc = cached->second.get();
    QFont font(TextLabel::FontFamily);
    font.setPixelSize(m_fontSize);
    doc->setDefaultFont(font);
    doc->setTextWidth(std::max(1, viewport()->width()));
    line.height = static_cast<int>(std::ceil(doc->size().height())) + m_leading;
}

void ChatLogView::trimDocuments(const QSet<quint64>& shown)
{
    if (m_documents.size() <= KeptDocuments)
        return;
    for (auto it = m_documents.begin(); it != m_documents.end();) {
        if (shown.contains(it->first))
            ++it;
        else
            it = m_documents.erase(it);
    }
}

void ChatLogView::prepend(const QString& html)
{
    Line line;
    line.id = m_nextId++;
    // Filtered once, as it arrives: every later layout of the line reads only allowed markup.
    line.html = ServerMarkup::filter(html);
    std::unique_ptr<ChatLineDocument> doc = parse(line.html);
    line.height = static_cast<int>(std::ceil(doc->size().height())) + m_leading;
    line.refused = doc->refusedResources();
    m_documents.emplace(line.id, std::move(doc));
    m_contentHeight += line.height;
    m_lines.push_front(std::move(line));
    // A log out of sight is never painted: keep only the newest lines' documents then.
    if (m_documents.size() > 4 * KeptDocuments) {
        QSet<quint64> newest;
        for (size_t i = 0; i < KeptDocuments && i < m_lines.size(); ++i)
            newest.insert(m_lines[i].id);
        trimDocuments(newest);
    }
    updateScrollRange();
    // The newest line stands on top: show the top.
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void ChatLogView::clearLines()
{
    m_lines.clear();
    m_documents.clear();
    m_contentHeight = 0;
    updateScrollRange();
    viewport()->update();
}

void ChatLogView::relayout()
{
    m_contentHeight = 0;
    for (Line& line : m_lines) {
        layoutLine(line);
        m_contentHeight += line.height;
    }
    updateScrollRange();
    viewport()->update();
}

void ChatLogView::updateScrollRange()
{
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight + m_paddingBottom - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void ChatLogView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void ChatLogView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, m_color);
    const int bottom = viewport()->height();
    int y = -verticalScrollBar()->value();
    QSet<quint64> shown;
    for (Line& line : m_lines) {
        if (y >= bottom)
            break;
        if (y + line.height > 0) {
            p.save();
            p.translate(0, y);
            context.clip = QRectF(0, 0, viewport()->width(), line.height);
            shown.insert(line.id);
            document(line)->documentLayout()->draw(&p, context);
            p.restore();
        }
        y += line.height;
    }
    trimDocuments(shown);
}

void ChatLogView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

QString ChatLogView::plainText() const
{
    QStringList texts;
    for (const Line& line : m_lines) {
        const auto cached = m_documents.find(line.id);
        if (cached != m_documents.end())
            texts << cached->second->toPlainText();
        else
            texts << parse(line.html)->toPlainText();
    }
    return texts.join(QLatin1Char('\n'));
}

int ChatLogView::refusedResources() const
{
    int refused = 0;
    for (const Line& line : m_lines)
        refused += line.refused;
    return refused;
}
