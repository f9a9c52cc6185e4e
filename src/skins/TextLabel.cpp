#include "skins/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

#include "platform/ShownText.h"
#include "skins/ServerMarkup.h"

namespace {

// Renders markup without ever fetching what it names (images, style sheets). A picture gets a
// transparent pixel: with no image at all, Qt would read the named file directly.
class NoResourceDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl&) override
    {
        if (type == QTextDocument::ImageResource) {
            QImage nothing(1, 1, QImage::Format_ARGB32);
            nothing.fill(Qt::transparent);
            return nothing;
        }
        return QString();
    }
};

// The game's rich lines use <font color="#RRGGBB" size="N"> with N in pixels; Qt reads size as
// the 1..7 HTML scale. Rewrite each font tag (already filtered, colours in Qt's form) as a span
// with the same colour and pixel size.
QString convertFontTags(const QString& html)
{
    static const QRegularExpression openTag(QStringLiteral("<font\\b([^>]*)>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression closeTag(QStringLiteral("</font\\s*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(QStringLiteral("([A-Za-z]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"));
    static const QRegularExpression safeColor(QStringLiteral("^(#|0x)?[0-9A-Fa-f]{3,8}$|^[A-Za-z]{1,20}$"));
    static const QRegularExpression pixelSize(QStringLiteral("^\\d{1,3}$"));

    QString out;
    qsizetype at = 0;
    auto it = openTag.globalMatch(html);
    while (it.hasNext()) {
        const auto tag = it.next();
        out += html.mid(at, tag.capturedStart() - at);
        at = tag.capturedEnd();
        QStringList style;
        auto attrs = attribute.globalMatch(tag.captured(1));
        while (attrs.hasNext()) {
            const auto a = attrs.next();
            const QString name = a.captured(1).toLower();
            QString value = a.captured(2) + a.captured(3) + a.captured(4);
            if (name == QLatin1String("color") && safeColor.match(value).hasMatch()) {
                if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
                    value = QLatin1Char('#') + value.mid(2);
                style << QStringLiteral("color:%1").arg(value);
            } else if (name == QLatin1String("size") && pixelSize.match(value).hasMatch()) {
                style << QStringLiteral("font-size:%1px").arg(value);
            }
        }
        out += style.isEmpty() ? QStringLiteral("<span>") : QStringLiteral("<span style=\"%1\">").arg(style.join(u';'));
    }
    out += html.mid(at);
    out.replace(closeTag, QStringLiteral("</span>"));
    return out;
}

Qt::Alignment alignmentOf(const QString& align)
{
    if (align == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (align == QLatin1String("right") || align == QLatin1String("end"))
        return Qt::AlignRight;
    if (align == QLatin1String("justify"))
        return Qt::AlignJustify;
    return Qt::AlignLeft;
}

// A text field keeps 2 pixels clear on each side of its text.
constexpr int Gutter = 2;

} // namespace

const QString TextLabel::FontFamily = QStringLiteral("myFontFamily");

TextLabel::TextLabel(QWidget* parent, int fontSize)
    : QWidget(parent)
    , m_fontSize(fontSize)
{
    // No size until the text or the screen gives one.
    resize(0, 0);
}

QTextDocument* TextLabel::field() const
{
    // Made with the first text: screens hold many labels that stay empty until a game fills them.
    if (!m_field) {
        m_field = std::make_unique<NoResourceDocument>();
        m_field->setDocumentMargin(0);
        m_field->setUndoRedoEnabled(false);
    }
    return m_field.get();
}

TextLabel::~TextLabel() = default;

void TextLabel::setText(const QString& text)
{
    // The same text again shows nothing new: a table sets its labels on every frame of a game,
    // and a flood of frames would lay each out again for nothing.
    if (text == m_text)
        return;
    m_text = text;
    // Written as it is laid out once here, not at every layout.
    m_plainShown = ShownText::plain(text);
    UpdateShow();
}

void TextLabel::setHtmlText(const QString& html)
{
    m_htmlText = html;
    // Filtered once here, not at every layout: what passes is what the label lays out.
    m_markup = html.isEmpty() ? QString() : convertFontTags(ServerMarkup::filter(html));
    UpdateShow();
}

void TextLabel::setColor(quint32 rgb)
{
    if (rgb == m_color)
        return;
    m_color = rgb;
    UpdateShow();
}

void TextLabel::setFontSize(int pixels)
{
    m_fontSize = pixels;
    UpdateShow();
}

void TextLabel::setFontWeight(const QString& weight)
{
    m_fontWeight = weight;
    UpdateShow();
}

void TextLabel::setTextAlign(const QString& align)
{
    m_textAlign = align;
    UpdateShow();
}

void TextLabel::setMultiline(bool multiline)
{
    m_multiline = multiline;
    UpdateShow();
}

void TextLabel::setElide(bool elide)
{
    m_elide = elide;
    UpdateShow();
}

void TextLabel::elideToField()
{
    const bool wasTruncated = m_truncated;
    m_truncated = false;
    if (!m_elide || m_multiline || !m_htmlText.isEmpty() || m_fieldSize.isEmpty())
        return;
    const QString shown = QFontMetrics(currentFont())
                              .elidedText(m_plainShown, Qt::ElideRight,
                                          std::max(0, m_fieldSize.width() - 2 * Gutter));
    m_truncated = shown != m_text;
    if (m_truncated || wasTruncated)
        field()->setPlainText(shown);
}

QString TextLabel::shownText() const
{
    settle();
    return m_field ? m_field->toPlainText() : QString();
}

const QTextDocument* TextLabel::shownDocument() const
{
    settle();
    return m_field.get();
}

bool TextLabel::isTruncated() const
{
    settle();
    return m_truncated;
}

QSize TextLabel::textFieldSize() const
{
    settle();
    return m_fieldSize;
}

void TextLabel::settle() const
{
    if (m_waiting)
        const_cast<TextLabel*>(this)->UpdateShow();
}

TextLabel::Look TextLabel::look() const
{
    return {m_text,      m_plainShown, m_htmlText, m_markup,    m_fontWeight,
            m_textAlign, m_color,      m_fontSize, m_multiline, m_elide};
}

void TextLabel::setLook(const Look& look)
{
    m_text = look.text;
    m_htmlText = look.htmlText;
    m_plainShown = look.plainShown;
    m_markup = look.markup;
    m_fontWeight = look.fontWeight;
    m_textAlign = look.textAlign;
    m_color = look.color;
    m_fontSize = look.fontSize;
    m_multiline = look.multiline;
    m_elide = look.elide;
}

void TextLabel::fitAsPolished()
{
    const std::optional<Look> polished = std::exchange(m_polishedLook, std::nullopt);
    if (!polished || *polished == look())
        return;
    const Look now = look();
    setLook(*polished);
    UpdateShow();
    setLook(now);
}

QFont TextLabel::currentFont() const
{
    QFont font(FontFamily);
    font.setPixelSize(std::max(1, m_fontSize));
    font.setWeight(m_fontWeight == QLatin1String("bold") ? QFont::Bold : QFont::Normal);
    return font;
}

void TextLabel::fillField()
{
    field()->setDefaultFont(currentFont());
    QTextOption option = m_field->defaultTextOption();
    option.setAlignment(alignmentOf(m_textAlign));
    option.setWrapMode(m_multiline ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    m_field->setDefaultTextOption(option);
    if (m_htmlText.isEmpty())
        m_field->setPlainText(m_plainShown);
    else
        m_field->setHtml(m_markup);
}

double TextLabel::measuredWidth() const
{
    // The width of the text laid out on unbounded lines.
    const double saved = m_field->textWidth();
    m_field->setTextWidth(-1);
    const double width = m_field->idealWidth();
    m_field->setTextWidth(saved);
    return width;
}

QSize TextLabel::textFitSize() const
{
    if (m_text.isEmpty() && m_htmlText.isEmpty())
        return m_fit.isValid() ? m_fit : QSize(0, 0);
    NoResourceDocument probe;
    probe.setDocumentMargin(0);
    probe.setDefaultFont(currentFont());
    QTextOption option;
    option.setWrapMode(m_multiline ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    probe.setDefaultTextOption(option);
    if (m_htmlText.isEmpty())
        probe.setPlainText(m_plainShown);
    else
        probe.setHtml(m_markup);
    probe.setTextWidth(-1);
    const int width = int(std::lround(std::max(m_fontSize * 1.1 * m_text.size(), probe.idealWidth() + 2 * Gutter)));
    probe.setTextWidth(std::max(0, width - 2 * Gutter));
    const int height = std::max(m_fontSize, int(std::ceil(probe.size().height())));
    return {width, height};
}

void TextLabel::UpdateShow()
{
    if (!m_attached)
        return;
    // Still on a hidden screen and never needed: a new setting waits with the rest.
    if (m_waiting) {
        m_waiting = false;
        fitAsPolished();
    }
    if (m_text.isEmpty() && m_htmlText.isEmpty()) {
        if (m_field)
            m_field->setPlainText(QString());
        update();
        return;
    }
    if (m_multiline)
        m_autoSize = true;
    fillField();

    const int fitWidth = int(std::lround(std::max(m_fontSize * 1.1 * m_text.size(), measuredWidth() + 2 * Gutter)));
    bool resized = false;
    int fieldWidth = fitWidth;
    if (width() > 0) {
        fieldWidth = width();
    } else {
        resize(fitWidth, height());
        resized = true;
    }
    m_field->setTextWidth(std::max(0, fieldWidth - 2 * Gutter));
    const int textHeight = int(std::ceil(m_field->size().height()));
    int fieldHeight;
    if (height() > 0) {
        fieldHeight = height();
    } else {
        resize(width(), std::max(m_fontSize, textHeight));
        fieldHeight = height();
        resized = true;
    }
    // A multiline field grows to its wrapped text; the label's box still clips it.
    if (m_autoSize)
        fieldHeight = textHeight;
    m_fieldSize = QSize(fieldWidth, fieldHeight);
    elideToField();
    if (resized) {
        m_fit = size();
        updateGeometry();
        emit fitted();
    }
    update();
}

QSize TextLabel::sizeHint() const
{
    const_cast<TextLabel*>(this)->ensurePolished();
    settle();
    if (width() > 0 && height() > 0)
        return m_fit.isValid() && !m_fit.isEmpty() ? m_fit : size();
    return textFitSize();
}

bool TextLabel::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !m_attached) {
        const bool result = QWidget::event(event);
        m_attached = true;
        if (isVisibleTo(window())) {
            UpdateShow();
        } else {
            m_waiting = true;
            m_polishedLook = look();
        }
        return result;
    }
    if (event->type() == QEvent::Show)
        settle();
    if (event->type() == QEvent::Resize && m_attached && !m_fieldSize.isEmpty()) {
        // A layout that resizes the label resizes its text box too.
        m_fieldSize.setWidth(width());
        m_field->setTextWidth(std::max(0, width() - 2 * Gutter));
        m_fieldSize.setHeight(m_autoSize ? int(std::ceil(m_field->size().height())) : height());
        elideToField();
    }
    return QWidget::event(event);
}

void TextLabel::paintEvent(QPaintEvent*)
{
    if (!m_field || m_field->isEmpty())
        return;
    QPainter p(this);
    p.setClipRect(QRect(QPoint(0, 0), m_fieldSize).intersected(rect()));
    p.translate(Gutter, 0);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, QColor::fromRgb(m_color & 0xFFFFFF));
    m_field->documentLayout()->draw(&p, context);
}
