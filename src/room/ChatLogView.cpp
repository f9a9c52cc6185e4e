#include "room/ChatLogView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include "platform/ChatLineDocument.h"
#include "room/RoomLog.h"
#include "skins/ServerMarkup.h"
#include "skins/TextLabel.h"

namespace {
qint64 nowMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}
} // namespace

ChatLogView::ChatLogView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_frame(new QTimer(this))
{
    m_frame->setSingleShot(true);
    connect(m_frame, &QTimer::timeout, this, [this] {
        m_lastFrameMs = nowMs();
        updateScrollRange();
        viewport()->update();
    });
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
    pixels = std::max(1, pixels);
    if (pixels == m_fontSize)
        return;
    m_fontSize = pixels;
    relayout(true);
}

void ChatLogView::setLeading(int pixels)
{
    if (pixels == m_leading)
        return;
    m_leading = pixels;
    relayout(true);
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

QFont ChatLogView::font() const
{
    QFont font(TextLabel::FontFamily);
    font.setPixelSize(m_fontSize);
    return font;
}

int ChatLogView::layoutWidth() const
{
    return std::max(1, viewport()->width());
}

std::unique_ptr<ChatLineDocument> ChatLogView::parse(const QString& html) const
{
    auto document = std::make_unique<ChatLineDocument>();
    document->setDocumentMargin(ChatLine::Margin);
    document->setDefaultFont(font());
    document->setHtml(html);
    document->setTextWidth(layoutWidth());
    return document;
}

void ChatLogView::measure(Line& line, Laid* into)
{
    ++m_measured;
    if (line.rich) {
        QTextLayout* layout = &m_scratch;
        if (into) {
            into->layout = std::make_unique<QTextLayout>();
            layout = into->layout.get();
        }
        line.height = line.rich->layout(*layout, font(), layoutWidth()) + m_leading;
        qreal natural = 0;
        for (int i = 0; i < layout->lineCount(); ++i)
            natural = std::max(natural, layout->lineAt(i).naturalTextWidth());
        line.natural = natural;
        line.wrapped = layout->lineCount() > layout->text().count(QChar::LineSeparator) + 1;
        return;
    }
    std::unique_ptr<ChatLineDocument> doc = parse(line.html);
    line.height = static_cast<int>(std::ceil(doc->size().height())) + m_leading;
    line.refused = doc->refusedResources();
    // A document's wrapping is its own business: it is laid out again for any new width.
    line.wrapped = true;
    if (into)
        into->document = std::move(doc);
}

ChatLogView::Laid& ChatLogView::laid(Line& line)
{
    auto cached = m_laid.find(line.id);
    if (cached != m_laid.end())
        return cached->second;
    Laid& laid = m_laid[line.id];
    // Drawing never moves a line nor counts as measuring it: the height stays the one the
    // scroll range was built from.
    const int height = line.height;
    const quint64 measured = m_measured;
    measure(line, &laid);
    line.height = height;
    m_measured = measured;
    return laid;
}

void ChatLogView::trimLaid(const QSet<quint64>& shown)
{
    if (m_laid.size() <= KeptLayouts)
        return;
    for (auto it = m_laid.begin(); it != m_laid.end();) {
        if (shown.contains(it->first))
            ++it;
        else
            it = m_laid.erase(it);
    }
}

void ChatLogView::prepend(const QString& html)
{
    Line line;
    line.id = m_nextId++;
    // Filtered and read once, as it arrives: every later layout of the line reads only its text
    // and spans.
    const QString filtered = ServerMarkup::filter(html);
    line.rich = ChatLine::read(filtered);
    if (!line.rich)
        line.html = filtered;
    measure(line, &m_laid[line.id]);
    m_contentHeight += line.height;
    m_lines.push_front(std::move(line));
    // A log out of sight is never painted: keep only the newest lines' layouts then.
    if (m_laid.size() > 4 * KeptLayouts) {
        QSet<quint64> newest;
        for (size_t i = 0; i < KeptLayouts && i < m_lines.size(); ++i)
            newest.insert(m_lines[i].id);
        trimLaid(newest);
    }
    // The newest line stands on top: show the top.
    verticalScrollBar()->setValue(0);
    showNewLines();
}

void ChatLogView::showNewLines()
{
    if (m_frame->isActive())
        return;
    m_frame->start(int(std::clamp<qint64>(m_lastFrameMs + FrameMs - nowMs(), 0, FrameMs)));
}

void ChatLogView::clearLines()
{
    m_lines.clear();
    m_laid.clear();
    m_contentHeight = 0;
    updateScrollRange();
    viewport()->update();
}

void ChatLogView::relayout(bool all)
{
    m_laid.clear();
    m_width = layoutWidth();
    const qreal available = m_width - 2 * ChatLine::Margin;
    m_contentHeight = 0;
    for (Line& line : m_lines) {
        if (all || line.wrapped || line.natural > available)
            measure(line, nullptr);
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
    if (layoutWidth() != m_width)
        relayout(false);
    else
        updateScrollRange();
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
            shown.insert(line.id);
            Laid& drawn = laid(line);
            if (drawn.layout) {
                p.setPen(m_color);
                drawn.layout->draw(&p, QPointF(ChatLine::Margin, y + ChatLine::Margin));
            } else {
                p.save();
                p.translate(0, y);
                context.clip = QRectF(0, 0, viewport()->width(), line.height);
                drawn.document->documentLayout()->draw(&p, context);
                p.restore();
            }
        }
        y += line.height;
    }
    trimLaid(shown);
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
        texts << (line.rich ? line.rich->plainText() : parse(line.html)->toPlainText());
    return texts.join(QLatin1Char('\n'));
}

int ChatLogView::refusedResources() const
{
    int refused = 0;
    for (const Line& line : m_lines)
        refused += line.refused;
    return refused;
}
