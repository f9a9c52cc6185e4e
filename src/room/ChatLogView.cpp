#include "room/ChatLogView.h"

#include <algorithm>
#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>

#include "platform/ChatLineDocument.h"
#include "platform/LineWrap.h"
#include "room/ChatLogPacer.h"
#include "room/ChatLogScrollBar.h"
#include "room/RoomLog.h"
#include "skins/ServerMarkup.h"
#include "skins/TextLabel.h"

ChatLogView::ChatLogView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_pacer(new ChatLogPacer(this))
{
    connect(m_pacer, &ChatLogPacer::showRange, this, &ChatLogView::updateScrollRange);
    connect(m_pacer, &ChatLogPacer::showLines, this, [this] { viewport()->update(); });
    connect(m_pacer, &ChatLogPacer::measureTurn, this, &ChatLogView::measureTurn);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new ChatLogScrollBar(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // See-through by fill flags, not a style sheet: under the style-sheet style the scroll bar
    // costs several times as much to paint, and a burst of chat repaints it often.
    setAttribute(Qt::WA_TranslucentBackground);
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
    connect(log, &RoomLog::oldestDropped, this, &ChatLogView::dropOldest);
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
    const int before = line.height;
    if (line.waiting) {
        line.waiting = false;
        --m_waiting;
    }
    if (line.rich) {
        QTextLayout* layout = &m_scratch;
        if (into) {
            into->layout = std::make_unique<QTextLayout>();
            // Kept for drawing: keep its shaped glyphs too, or every paint shapes the text again.
            into->layout->setCacheEnabled(true);
            layout = into->layout.get();
        }
        line.height = line.rich->layout(*layout, font(), layoutWidth()) + m_leading;
        m_lastHeight = line.height;
        m_contentHeight += line.height - before;
        qreal natural = 0;
        for (int i = 0; i < layout->lineCount(); ++i)
            natural = std::max(natural, layout->lineAt(i).naturalTextWidth());
        line.natural = natural;
        line.wrapped = layout->lineCount() > layout->text().count(QChar::LineSeparator) + 1;
        return;
    }
    std::unique_ptr<ChatLineDocument> doc = parse(line.html);
    line.height = static_cast<int>(std::ceil(doc->size().height())) + m_leading;
    m_contentHeight += line.height - before;
    line.refused = doc->refusedResources();
    // A document's wrapping is its own business: it is laid out again for any new width.
    line.wrapped = true;
    if (into)
        into->document = std::move(doc);
}

ChatLogView::Laid& ChatLogView::laid(Line& line)
{
    auto cached = m_laid.find(line.id);
    if (cached != m_laid.end() && !line.waiting)
        return cached->second;
    Laid& laid = m_laid[line.id];
    if (line.waiting) {
        // Its first measuring at this size and width: the one layout serves for drawing too.
        measure(line, &laid);
        return laid;
    }
    // Drawing never moves a line nor counts as measuring it: the height stays the one the
    // scroll range was built from.
    const int height = line.height;
    const int content = m_contentHeight;
    const quint64 measured = m_measured;
    measure(line, &laid);
    line.height = height;
    m_contentHeight = content;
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

const ChatLogView::Read& ChatLogView::read(const QString& html)
{
    for (const auto& [markup, read] : m_recentReads) {
        if (!markup.isNull() && markup == html)
            return read;
    }
    ++m_reads;
    auto& [markup, read] = m_recentReads[m_nextRecent];
    m_nextRecent = (m_nextRecent + 1) % RecentReads;
    markup = html;
    read.filtered = ServerMarkup::filter(html);
    read.rich = ChatLine::read(read.filtered);
    return read;
}

void ChatLogView::prepend(const QString& html)
{
    Line line;
    line.id = m_nextId++;
    // Filtered and read once, as it arrives: every later layout of the line reads only its text
    // and spans.
    const Read& read = this->read(html);
    line.rich = read.rich;
    if (!line.rich)
        line.html = read.filtered;
    m_lines.push_front(std::move(line));
    Line& added = m_lines.front();
    // In a burst most lines are pushed out of sight before they are ever drawn: those wait, and
    // count with the height of the line before them meanwhile. A line that needs a document is
    // rare and is measured at once.
    if (m_pacer->arrive() && added.rich && m_lastHeight > 0) {
        added.height = m_lastHeight;
        m_contentHeight += added.height;
        wait(added);
    } else {
        // Measured in the one scratch layout: the lines a paint shows are laid out for drawing then.
        measure(added, nullptr);
    }
    // The newest line stands on top: show the top.
    verticalScrollBar()->setValue(0);
    m_pacer->showSoon();
}

void ChatLogView::dropOldest()
{
    if (m_lines.empty())
        return;
    const Line& oldest = m_lines.back();
    m_contentHeight -= oldest.height;
    if (oldest.waiting)
        --m_waiting;
    m_laid.erase(oldest.id);
    m_lines.pop_back();
    m_pacer->showSoon();
}

ChatLogView::Line* ChatLogView::lineOf(quint64 id)
{
    // Ids count up as lines arrive and the newest stands in front, so a line's place follows
    // from its id.
    const quint64 newest = m_nextId - 1;
    if (m_lines.empty() || id > newest || newest - id >= m_lines.size())
        return nullptr;
    return &m_lines[newest - id];
}

void ChatLogView::wait(Line& line)
{
    if (line.waiting)
        return;
    line.waiting = true;
    ++m_waiting;
    // Ids of lines measured or dropped since are let go of first, so that a flood of lines that
    // never leaves a turn for measuring does not grow the list without end.
    if (m_toMeasure.size() > 2 * m_lines.size()) {
        std::erase_if(m_toMeasure, [this](quint64 id) {
            const Line* waiting = lineOf(id);
            return !waiting || !waiting->waiting;
        });
    }
    m_toMeasure.push_back(line.id);
    m_pacer->measureSoon();
}

bool ChatLogView::measureWaiting(qint64 budgetUs)
{
    QElapsedTimer clock;
    clock.start();
    bool changed = false;
    while (!m_toMeasure.empty() && (budgetUs < 0 || clock.nsecsElapsed() < budgetUs * 1000)) {
        Line* line = lineOf(m_toMeasure.back());
        m_toMeasure.pop_back();
        if (!line || !line->waiting)
            continue;
        const int before = line->height;
        measure(*line, nullptr);
        changed = changed || line->height != before;
    }
    return changed;
}

void ChatLogView::measureTurn()
{
    if (measureWaiting(ChatLogPacer::MeasureTurnUs))
        m_pacer->showSoon();
    if (!m_toMeasure.empty())
        m_pacer->measureAgain();
}

void ChatLogView::measureAllWaiting()
{
    if (measureWaiting(-1))
        updateScrollRange();
}

int ChatLogView::contentHeight()
{
    measureAllWaiting();
    return m_contentHeight;
}

quint64 ChatLogView::measurements()
{
    measureAllWaiting();
    return m_measured;
}

void ChatLogView::clearLines()
{
    m_lines.clear();
    m_laid.clear();
    m_toMeasure.clear();
    m_waiting = 0;
    m_pacer->stopMeasuring();
    m_contentHeight = 0;
    updateScrollRange();
    viewport()->update();
}

void ChatLogView::relayout(bool all)
{
    m_laid.clear();
    m_width = layoutWidth();
    const qreal available = m_width - 2 * ChatLine::Margin;
    // Oldest first, so that the newest are measured first; the lines keep their heights until
    // then.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (all || it->wrapped || it->natural > available)
            wait(*it);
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

void ChatLogView::layOutShown(const std::function<void(Line&, Laid&, int)>& draw)
{
    const int bottom = viewport()->height();
    int y = -verticalScrollBar()->value();
    const int content = m_contentHeight;
    QSet<quint64> shown;
    for (Line& line : m_lines) {
        if (y >= bottom)
            break;
        if (y + line.height > 0) {
            shown.insert(line.id);
            // A waiting line is measured here, and may grow or shrink before it is drawn.
            Laid& laidOut = laid(line);
            if (draw)
                draw(line, laidOut, y);
        }
        y += line.height;
    }
    trimLaid(shown);
    if (m_contentHeight != content)
        updateScrollRange();
}

void ChatLogView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, m_color);
    layOutShown([&](Line& line, Laid& drawn, int y) {
        if (drawn.layout) {
            p.setPen(m_color);
            drawn.layout->draw(&p, QPointF(ChatLine::Margin, y + ChatLine::Margin));
            return;
        }
        p.save();
        p.translate(0, y);
        context.clip = QRectF(0, 0, viewport()->width(), line.height);
        drawn.document->documentLayout()->draw(&p, context);
        p.restore();
    });
}

void ChatLogView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

QString ChatLogView::plainText(qsizetype maxChars) const
{
    QString text;
    bool first = true;
    for (const Line& line : m_lines) {
        const QString plain = line.rich ? line.rich->plainText() : parse(line.html)->toPlainText();
        const qsizetype added = plain.size() + (first ? 0 : 1);
        if (added > maxChars - text.size())
            break;
        if (!first)
            text += QLatin1Char('\n');
        text += plain;
        first = false;
    }
    return text;
}

QStringList ChatLogView::rows(int index)
{
    Laid& shown = laid(m_lines.at(size_t(index)));
    return shown.layout ? LineWrap::rows(*shown.layout) : LineWrap::rows(*shown.document);
}

int ChatLogView::refusedResources() const
{
    int refused = 0;
    for (const Line& line : m_lines)
        refused += line.refused;
    return refused;
}
