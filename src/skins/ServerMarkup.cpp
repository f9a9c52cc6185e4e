/*
 * Rewrites markup from outside into a small, well-formed subset in one left-to-right scan. Plain
 * text and accepted tags go through a ShownText, which also tells when the text has been cut and
 * the scan must stop. A stack of open tag names pairs each closer with its opener, and what
 * remains on it is closed at the end. Font attributes are never copied through: they are parsed,
 * checked and written anew.
 */
#include "skins/ServerMarkup.h"

#include <vector>

#include <QRegularExpression>
#include <QStringList>

namespace {

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isNameChar(QChar c)
{
    return isLetter(c) || (c >= u'0' && c <= u'9');
}

bool isAllowed(const QString& name)
{
    static const QStringList allowed = {QStringLiteral("font"), QStringLiteral("b"),  QStringLiteral("strong"),
                                        QStringLiteral("i"),    QStringLiteral("em"), QStringLiteral("u"),
                                        QStringLiteral("p"),    QStringLiteral("br")};
    return allowed.contains(name);
}

// The attributes of a font tag that pass, in a fixed form.
QString fontAttributes(QStringView body)
{
    static const QRegularExpression attribute(
        QStringLiteral("([A-Za-z]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"));
    // An optional sign and one to three digits: "+1" and "14" pass, "14px" does not.
    static const QRegularExpression size(QStringLiteral("^[+-]?\\d{1,3}$"));
    QString color;
    QString pixels;
    auto it = attribute.globalMatch(body.toString());
    while (it.hasNext()) {
        const auto a = it.next();
        const QString name = a.captured(1).toLower();
        // Only one of the three value forms can match, and the other captures are empty, so
        // joining them yields the value.
        const QString value = (a.captured(2) + a.captured(3) + a.captured(4)).trimmed();
        // The last color wins, and an unreadable one clears an earlier one; an unreadable size
        // leaves the earlier size in place.
        if (name == QLatin1String("color"))
            color = ServerMarkup::color(value);
        else if (name == QLatin1String("size") && size.match(value).hasMatch())
            pixels = value;
    }
    // Neither accepted form can contain a quote, so a value cannot end its attribute early.
    QString out;
    if (!color.isEmpty())
        out += QStringLiteral(" color=\"%1\"").arg(color);
    if (!pixels.isEmpty())
        out += QStringLiteral(" size=\"%1\"").arg(pixels);
    return out;
}

} // namespace

QString ServerMarkup::color(const QString& value)
{
    static const QRegularExpression hex6(QStringLiteral("^(#|0x)?([0-9A-Fa-f]{6})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hex3(QStringLiteral("^#[0-9A-Fa-f]{3}$"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z]{1,20}$"));
    // Six hex digits are tried before names, because "FFAACC" also fits the name pattern and must
    // become "#FFAACC".
    const auto six = hex6.match(value);
    if (six.hasMatch())
        return QLatin1Char('#') + six.captured(2);
    if (hex3.match(value).hasMatch() || name.match(value).hasMatch())
        return value;
    return QString();
}

QString ServerMarkup::filter(const QString& html)
{
    QString out;
    out.reserve(html.size());
    std::vector<QString> open;  // the allowed tags left open, innermost last
    ShownText shown;
    const qsizetype n = html.size();
    // The first '>' at or after the current '<'; found once per stretch, so a run of '<' without
    // one is not searched again and again.
    qsizetype gt = -1;
    qsizetype i = 0;
    while (i < n && !shown.isCut()) {
        if (html[i] != u'<') {
            qsizetype next = html.indexOf(u'<', i);
            if (next < 0)
                next = n;
            shown.appendMarkupText(out, QStringView(html).mid(i, next - i));
            i = next;
            continue;
        }
        // A '>' found earlier still serves while it lies at or after i; gt == n records that none
        // is left.
        if (gt != n && gt < i) {
            gt = html.indexOf(u'>', i);
            if (gt < 0)
                gt = n;
        }
        qsizetype j = i + 1;
        const bool closing = j < n && html[j] == u'/';
        if (closing)
            ++j;
        const qsizetype nameStart = j;
        while (j < n && j < gt && isNameChar(html[j]))
            ++j;
        const bool named = j > nameStart && isLetter(html[nameStart]);
        // A tag needs a '>' ahead, a name starting with a letter, and a space, '/' or '>' right
        // after the name. In "a < b" or "<3" only the '<' is escaped, and the scan resumes at the
        // next character.
        if (gt == n || !named || (j < gt && !html[j].isSpace() && html[j] != u'/')) {
            shown.appendMarkupText(out, u"&lt;");  // not a tag: a plain '<'
            ++i;
            continue;
        }
        const QString name = html.mid(nameStart, j - nameStart).toLower();
        const qsizetype end = gt + 1;
        if (!isAllowed(name)) {
            // The whole tag, brackets and attributes included, becomes visible text.
            shown.appendMarkupText(out, QStringView(html).mid(i, end - i).toString().toHtmlEscaped());
        } else if (name == QLatin1String("br")) {
            // A br has no content, so it never joins the stack, and "</br>" is dropped.
            if (!closing)
                shown.appendTag(out, u"<br>");
        } else if (closing) {
            // Closes the innermost open tag of that name, and whatever was left open inside it.
            for (qsizetype k = qsizetype(open.size()) - 1; k >= 0; --k) {
                // For "<b><i>x</b>" the search stops at b and writes "</i></b>"; a later "</i>"
                // then finds no match and is dropped.
                if (open[size_t(k)] != name)
                    continue;
                while (qsizetype(open.size()) > k) {
                    out += QStringLiteral("</") + open.back() + QLatin1Char('>');
                    open.pop_back();
                }
                break;
            }
        } else if (int(open.size()) < MaxDepth) {
            const QString attributes =
                name == QLatin1String("font") ? fontAttributes(QStringView(html).mid(j, gt - j)) : QString();
            // Only a tag that was really written is pushed, so a refused one gets no closer.
            if (shown.appendTag(out, QString(QLatin1Char('<') + name + attributes + QLatin1Char('>'))))
                open.push_back(name);
        }
        i = end;
    }
    // Runs after a cut as well; closers go straight to the output, not through ShownText, so open
    // tags are still closed.
    while (!open.empty()) {
        out += QStringLiteral("</") + open.back() + QLatin1Char('>');
        open.pop_back();
    }
    return out;
}
