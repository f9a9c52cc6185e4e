#include "platform/ShownText.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QList>
#include <QTextBoundaryFinder>

namespace {

// Enough of what came before a text to tell whether it may break at its start.
constexpr qsizetype KeptBefore = 8;

// A blank that a line may end in: it takes no room at the end of a line, so it makes no run
// longer. Fixed spaces hold their neighbours together and count as any character.
bool isBlank(QChar c)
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

// The character a reference stands for, as far as where a line may break goes: one that a
// document does not know reads as the letters it is shown with.
QString referenced(QStringView reference)
{
    const QStringView name = reference.mid(1, reference.size() - 2);
    if (name.startsWith(u'#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const char32_t code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF)
            return QString::fromUcs4(&code, 1);
    }
    static const QList<std::pair<QStringView, QChar>> named = {
        {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", QChar::Nbsp}};
    for (const auto& [known, character] : named)
        if (name == known)
            return QString(character);
    return QStringLiteral("x");
}

} // namespace

QString ShownText::plain(QStringView text, LongRuns longRuns)
{
    ShownText shown(longRuns);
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

QString ShownText::taken(const QString& text)
{
    return text.size() <= MaxTaken ? text : leftWhole(text, MaxTaken).toString();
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
    // The characters (a reference is one) of as much as can be written: where each starts in
    // `text` and in `read`, which holds them as read, after what came before them.
    struct Unit {
        qsizetype at, length, readAt;
    };
    std::vector<Unit> units;
    QString read = m_before;
    const qsizetype room = MaxUnits - m_units + 1;  // one more than fits shows where the cut falls
    for (qsizetype i = 0; i < text.size() && qsizetype(units.size()) < room;) {
        qsizetype length = 1;
        const bool reference = references && text[i] == u'&' && (length = referenceLength(text.mid(i))) > 0;
        if (!reference)
            length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        units.push_back({i, length, read.size()});
        read += reference ? referenced(text.mid(i, length)) : text.mid(i, length).toString();
        i += length;
    }
    // Where a line may break, by the Unicode rules, as a text layout finds it.
    std::optional<QTextBoundaryFinder> breaks;
    if (m_longRuns == LongRuns::Break)
        breaks.emplace(QTextBoundaryFinder::Line, read);
    for (const Unit& unit : units) {
        if (!spend(out))
            return false;
        if (breaks) {
            breaks->setPosition(unit.readAt);
            if (unit.readAt > 0 && breaks->isAtBoundary())
                m_run = 0;
            if (unit.length > 1 || !isBlank(text[unit.at]))
                extendRun(out);
        }
        out += text.mid(unit.at, unit.length);
    }
    qsizetype kept = std::max<qsizetype>(0, read.size() - KeptBefore);
    if (kept > 0 && read[kept].isLowSurrogate())
        ++kept;
    m_before = read.mid(kept);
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
    m_before.clear();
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
