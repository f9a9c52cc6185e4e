#include "platform/ShownText.h"

#include <algorithm>

namespace {

// Where a line may break at a blank. Fixed spaces hold their neighbours together, so they do
// not end a run.
bool endsRun(QChar c)
{
    return c.isSpace() && c != QChar::Nbsp && c != QChar(0x2007) && c != QChar(0x202F);
}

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

QString ShownText::withoutBreaks(QString text)
{
    text.remove(Break);
    return text;
}

QStringView ShownText::leftWhole(QStringView text, qsizetype count)
{
    if (count >= text.size())
        return text;
    if (count > 0 && text[count - 1].isHighSurrogate())
        --count;
    return text.first(std::max<qsizetype>(0, count));
}

bool ShownText::appendMarkupText(QString& out, QStringView text)
{
    return appendCharacters(out, text, true);
}

bool ShownText::appendCharacters(QString& out, QStringView text, bool references)
{
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype length = 1;
        if (references && text[i] == u'&')
            length = std::max<qsizetype>(1, referenceLength(text.mid(i)));
        else if (text[i].isHighSurrogate() && i + 1 < text.size())
            length = 2;
        if (!spend(out))
            return false;
        if (length == 1 && endsRun(text[i]))
            m_run = 0;
        else
            extendRun(out);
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

bool ShownText::appendLineBreak(QString& out, QStringView tag)
{
    if (!spend(out))
        return false;
    m_run = 0;
    out += tag;
    return true;
}

bool ShownText::spend(QString& out)
{
    if (m_cut)
        return false;
    if (m_units == MaxUnits) {
        m_cut = true;
        out += Ellipsis;
        return false;
    }
    ++m_units;
    return true;
}

void ShownText::extendRun(QString& out)
{
    if (m_run == MaxRun) {
        out += Break;
        m_run = 0;
    }
    ++m_run;
}
