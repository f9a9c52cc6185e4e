/*
 * Builds display text within a budget of MaxUnits. Characters, references and tags each pass
 * through spend before they are appended; once the budget is gone it adds one Ellipsis and sets
 * m_cut, after which that object refuses everything. The plain functions use a fresh object per
 * text or line, while taken and cut limit by length instead.
 */
#include "platform/ShownText.h"

#include <algorithm>

namespace {

// Where a text layout starts a new paragraph.
bool endsLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// The length of the entity or character reference at the start of `text` ("&lt;", "&#x4e2d;"),
// or 0 when it does not start with one; a lone '&' is an ordinary character.
qsizetype referenceLength(QStringView text)
{
    constexpr qsizetype longest = 12;
    for (qsizetype i = 1; i < text.size() && i <= longest; ++i) {
        const QChar c = text[i];
        // "&lt;" ends at index 3 and gives 4, while "&;" names nothing and gives 0.
        if (c == u';')
            return i > 1 ? i + 1 : 0;
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'#')
            return 0;
    }
    return 0;
}

} // namespace

QString ShownText::plain(QStringView text)
{
    ShownText shown;
    QString out;
    out.reserve(std::min(text.size(), MaxUnits) + 8);
    shown.appendCharacters(out, text, false);
    return out;
}

QString ShownText::plainLines(QStringView text)
{
    QString out;
    qsizetype start = 0;
    // Goes one step past the end to flush the last line. Each line has its own budget, and the
    // original line breaks are kept.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !endsLine(text[i]))
            continue;
        out += plain(text.mid(start, i - start));
        if (i < text.size())
            out += text[i];
        start = i + 1;
    }
    return out;
}

QString ShownText::taken(const QString& text)
{
    return text.size() <= MaxTaken ? text : leftWhole(text, MaxTaken).toString();
}

QStringView ShownText::leftWhole(QStringView text, qsizetype count)
{
    if (count >= text.size())
        return text;
    // Steps back rather than split a surrogate pair, so the result may be one unit shorter than
    // asked.
    if (count > 0 && text[count - 1].isHighSurrogate())
        --count;
    return text.first(std::max<qsizetype>(0, count));
}

QString ShownText::cut(const QString& text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    // The ellipsis comes on top of `count`.
    return leftWhole(text, count).toString() + Ellipsis;
}

bool ShownText::appendMarkupText(QString& out, QStringView text)
{
    return appendCharacters(out, text, true);
}

bool ShownText::appendCharacters(QString& out, QStringView text, bool references)
{
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        // A whole reference costs one unit, as does a surrogate pair, so neither is ever cut in
        // half.
        const bool reference = references && text[i] == u'&' && (length = referenceLength(text.mid(i))) > 0;
        if (!reference)
            length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!spend(out))
            return false;
        out += text.mid(i, length);
        i += length;
    }
    return true;
}

bool ShownText::appendTag(QString& out, QStringView tag)
{
    if (!spend(out))
        return false;
    out += tag;
    return true;
}

bool ShownText::spend(QString& out)
{
    if (m_cut)
        return false;
    // Text of exactly MaxUnits gets no ellipsis; only an attempt to add more does.
    if (m_units == MaxUnits) {
        m_cut = true;
        out += Ellipsis;
        return false;
    }
    ++m_units;
    return true;
}
