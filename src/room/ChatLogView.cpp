#include "room/ChatLogView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>

#include "room/ChatLineDocument.h"
#include "room/RoomLog.h"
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

void ChatLogView::layoutLine(Line& line) const
{
    QFont font(TextLabel::FontFamily);
    font.setPixelSize(m_fontSize);
    line.document->setDefaultFont(font);
    line.document->setTextWidth(std::max(1, viewport()->width()));
    line.height = static_cast<int>(std::ceil(line.document->size().height())) + m_leading;
}

void ChatLogView::prepend(const QString& html)
{
    Line line;
    line.document = std::make_unique<ChatLineDocument>();
    line.document->setDocumentMargin(1);
    line.document->setHtml(html);
    layoutLine(line);
    m_contentHeight += line.height;
    m_lines.push_front(std::move(line));
    updateScrollRange();
    // The newest line stands on top: show the top.
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void ChatLogView::clearLines()
{
    m_lines.clear();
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
    for (const Line& line : m_lines) {
        if (y >= bottom)
            break;
        if (y + line.height > 0) {
            p.save();
            p.translate(0, y);
            context.clip = QRectF(0, 0, viewport()->width(), line.height);
            line.document->documentLayout()->draw(&p, context);
            p.restore();
        }
        y += line.height;
    }
}

void ChatLogView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

QString ChatLogView::plainText() const
{
    QStringList texts;
    for (const Line& line : m_lines)
        texts << line.document->toPlainText();
    return texts.join(QLatin1Char('\n'));
}

int ChatLogView::refusedResources() const
{
    int refused = 0;
    for (const Line& line : m_lines)
        refused += line.document->refusedResources();
    return refused;
}
