/*
 * Reads a small subset of HTML into one string plus styled spans, and lays that out without a text
 * document. `read` walks the markup once, keeping a stack of open styles and whether the next
 * blank may be written. It gives no value as soon as it meets something outside the subset, so a
 * caller must be ready to handle the line another way. `layout` turns the spans into format ranges
 * and returns the height needed, while `plainText` gives the text without styles.
 */
#include "platform/ChatLine.h"

#include <algorithm>
#include <cmath>

#include <QTextLayout>

#include "platform/LineWrap.h"
#include "platform/NumberText.h"

namespace {

// A document collapses blanks: none at the start of a line or after a break, one for a run.
enum class Blanks { Remove, Collapse };

// QChar::isSpace also accepts the no-break space and the paragraph separator, which must survive
// as they are.
bool collapsible(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp && c != QChar::ParagraphSeparator;
}

// The value of `name="…"` inside a tag as the allow-list writes it.
QStringView attribute(QStringView tag, QLatin1StringView name)
{
    const qsizetype at = tag.indexOf(QString(name) + QStringLiteral("=\""));
    if (at < 0)
        return {};
    // Skips the name, the equals sign and the opening quote: in `font color="red"` the name is
    // found at 5, so the value starts at 5 + 5 + 2 = 12.
    const qsizetype start = at + name.size() + 2;
    const qsizetype end = tag.indexOf(u'"', start);
    return end < 0 ? QStringView() : tag.mid(start, end - start);
}

// One character reference (`ref` without '&' and ';'); no value for what a document would read
// some other way.
std::optional<char32_t> reference(QStringView ref)
{
    if (ref == u"lt")
        return U'<';
    if (ref == u"gt")
        return U'>';
    if (ref == u"amp")
        return U'&';
    if (ref == u"quot")
        return U'"';
    if (ref == u"apos")
        return U'\'';
    if (ref == u"nbsp")
        return char32_t(QChar::Nbsp);
    // The longest form accepted is the eight characters of "#x10FFFF"; the shortest is '#' and one
    // more.
    if (ref.size() < 2 || ref.size() > 8 || ref[0] != u'#')
        return std::nullopt;
    bool ok = false;
    const uint code = (ref[1] == u'x' || ref[1] == u'X') ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
    // Control characters, surrogates and what lies beyond the planes take the document's path.
    if (!ok || code < 0x20 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return char32_t(code);
}

} // namespace

std::optional<ChatLine> ChatLine::read(const QString& html)
{
    struct Style {
        quint8 flags = 0;
        QRgb color = 0;
        qint8 sizeAdjust = 0;
        bool operator==(const Style&) const = default;
    };
    ChatLine line;
    line.m_text.reserve(html.size());
    // The first entry is the unstyled base. It is never popped, so `open.back()` is valid
    // throughout.
    std::vector<Style> open{Style{}};
    Blanks blanks = Blanks::Remove;
    const auto append = [&](QStringView chars) {
        const Style& style = open.back();
        const int start = int(line.m_text.size());
        line.m_text += chars;
        // Unstyled text gets no span, so a plain line keeps an empty span list.
        if (style.flags == 0)
            return;
        if (!line.m_spans.empty()) {
            // Text that continues directly in the same style lengthens the last span. Without
            // this, a bold word with a character reference in it would take several spans.
            Span& last = line.m_spans.back();
            if (last.start + last.length == start && last.flags == style.flags && last.color == style.color &&
                last.sizeAdjust == style.sizeAdjust) {
                last.length += int(chars.size());
                return;
            }
        }
        line.m_spans.push_back({start, int(chars.size()), style.color, style.flags, style.sizeAdjust});
    };
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i);
            if (end < 0)
                return std::nullopt;
            const QStringView tag = QStringView(html).mid(i + 1, end - i - 1);
            i = end + 1;
            const bool closing = tag.startsWith(u'/');
            qsizetype nameEnd = closing ? 1 : 0;
            while (nameEnd < tag.size() && tag[nameEnd].isLetter())
                ++nameEnd;
            const QStringView name = tag.mid(closing ? 1 : 0, nameEnd - (closing ? 1 : 0));
            if (name == u"br") {
                // A line separator breaks the line inside a single QTextLayout, so the whole text
                // needs only one layout.
                append(QStringView(u"\u2028"));
                blanks = Blanks::Remove;
            } else if (closing) {
                // The name of a closing tag isn't compared with the tag it closes: the innermost
                // style ends. A stray closing tag at the base level is ignored.
                if (open.size() > 1)
                    open.pop_back();
            } else {
                // Starts from the enclosing style, so nested tags add up: italic inside bold is
                // both.
                Style style = open.back();
                if (name == u"b" || name == u"strong") {
                    style.flags |= Bold;
                } else if (name == u"i" || name == u"em") {
                    style.flags |= Italic;
                } else if (name == u"u") {
                    style.flags |= Underline;
                } else if (name == u"font") {
                    const QStringView color = attribute(tag, QLatin1StringView("color"));
                    if (!color.isEmpty()) {
                        const QColor parsed = QColor::fromString(color);
                        if (!parsed.isValid())
                            return std::nullopt;
                        style.flags |= Colored;
                        style.color = parsed.rgba();
                    }
                    const QStringView size = attribute(tag, QLatin1StringView("size"));
                    if (!size.isEmpty()) {
                        bool ok = false;
                        int value = NumberText::toInt(size, &ok);
                        if (!ok)
                            return std::nullopt;
                        // The document's scale of seven sizes: "3" or "+0" is the text's own.
                        if (!size.startsWith(u'+') && !size.startsWith(u'-'))
                            value -= 3;
                        style.flags |= Sized;
                        // The clamp keeps `sizeAdjust` within the seven entries that `layout`
                        // indexes. "7" gives 7 - 3 = 4, the largest; "+9" is cut to 4 and "-5" to
                        // -2.
                        style.sizeAdjust = qint8(std::clamp(value, -2, 4));
                    }
                } else {
                    // Paragraphs, or anything else: a document lays those out.
                    return std::nullopt;
                }
                open.push_back(style);
            }
            continue;
        }
        if (c == u'&') {
            const qsizetype semi = html.indexOf(u';', i + 1);
            // Bounds how far off the semicolon may be. A bare '&' in the text therefore ends the
            // reading instead of being shown as it is.
            if (semi < 0 || semi - i > 10)
                return std::nullopt;
            const std::optional<char32_t> code = reference(QStringView(html).mid(i + 1, semi - i - 1));
            if (!code)
                return std::nullopt;
            i = semi + 1;
            // Not QString::fromUcs4, which would take a leading U+FEFF for a byte-order mark.
            const auto units = QChar::fromUcs4(*code);
            const QStringView decoded(units);
            // A blank written as a reference, such as "&#32;", collapses like a typed one. A
            // no-break space takes the other branch and is kept.
            if (decoded.size() == 1 && collapsible(decoded[0])) {
                if (blanks == Blanks::Collapse)
                    append(u" ");
                blanks = Blanks::Remove;
            } else {
                append(decoded);
                blanks = Blanks::Collapse;
            }
            continue;
        }
        // A run of plain characters, its blanks collapsed.
        qsizetype j = i;
        while (j < n && html[j] != u'<' && html[j] != u'&' && !collapsible(html[j]))
            ++j;
        if (j > i) {
            append(QStringView(html).mid(i, j - i));
            blanks = Blanks::Collapse;
            i = j;
            continue;
        }
        // The first blank after text writes one space, and the rest of the run is dropped: "a",
        // three blanks and "b" give "a b". Tabs and line ends also become that space.
        if (blanks == Blanks::Collapse)
            append(u" ");
        blanks = Blanks::Remove;
        ++i;
    }
    // A log keeps thousands of lines: each keeps what it holds, not what reading it reserved.
    line.m_text.squeeze();
    line.m_spans.shrink_to_fit();
    return line;
}

// Gives line breaks as '\n' and no-break spaces as ordinary ones, each one character for one, so
// positions match those in `m_text`.
QString ChatLine::plainText() const
{
    QString text = m_text;
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

// Replaces whatever `layout` held before. `base` needs its size set in pixels, since
// QFont::pixelSize() gives -1 for a font sized in points.
int ChatLine::layout(QTextLayout& layout, const QFont& base, int width) const
{
    // The document's scale of the seven sizes, from "1" to "7".
    static constexpr qreal scale[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(qsizetype(m_spans.size()));
    for (const Span& span : m_spans) {
        QTextLayout::FormatRange range;
        range.start = span.start;
        range.length = span.length;
        if (span.flags & Bold)
            range.format.setFontWeight(QFont::Bold);
        if (span.flags & Italic)
            range.format.setFontItalic(true);
        if (span.flags & Underline)
            range.format.setFontUnderline(true);
        if (span.flags & Colored)
            range.format.setForeground(QColor::fromRgba(span.color));
        // Adding 2 maps the range -2 to 4 onto indexes 0 to 6. With a base of 12 pixels, size "5"
        // is stored as 2, picks the scale 1.5 and gives 18 pixels.
        if (span.flags & Sized)
            range.format.setProperty(QTextFormat::FontPixelSize,
                                     qRound(base.pixelSize() * scale[span.sizeAdjust + 2]));
        formats.append(range);
    }
    layout.clearLayout();
    layout.setText(m_text);
    layout.setFont(base);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A width smaller than the two margins gives lines of width 0, not a negative one.
    const qreal lineWidth = std::max<qreal>(0, width - 2 * Margin);
    qreal y = 0;
    LineWrap::layOut(layout, lineWidth, [&y](QTextLine& line) {
        // Set before the height is read, so that the font's leading counts in the distance to the
        // next line.
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(0, y));
        y += line.height();
    });
    // The lines themselves start at 0, 0. The margins are only counted in the width and in this
    // height, so whoever draws the layout has to offset it. Rounding up keeps a fraction of a
    // pixel from being cut off.
    return int(std::ceil(y + 2 * Margin));
}
