#include "room/RoomLines.h"

#include <QRegularExpression>

namespace RoomLines {

QString red(const QString& text) { return QStringLiteral("<font color=\"#ff0000\">") + text + QStringLiteral("</font>"); }

QString yellow(const QString& text)
{
    return QStringLiteral("<font color=\"#ffff00\">") + text + QStringLiteral("</font>");
}

namespace {

bool plainTag(const QString& inner)
{
    static const QStringList allowed = {QStringLiteral("b"),  QStringLiteral("/b"),    QStringLiteral("i"),
                                        QStringLiteral("/i"), QStringLiteral("u"),     QStringLiteral("/u"),
                                        QStringLiteral("br"), QStringLiteral("br/"),   QStringLiteral("br /"),
                                        QStringLiteral("/font")};
    return allowed.contains(inner.toLower());
}

bool colourTag(const QString& inner)
{
    // <font color="#rrggbb"> or a colour name, quoted or not; nothing else in the tag.
    static const QRegularExpression font(QStringLiteral("^font\\s+color\\s*=\\s*(\"|'?)#?[0-9A-Za-z]{1,20}\\1$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return font.match(inner).hasMatch();
}

} // namespace

QString serverMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<')) {
            // A tag longer than any allowed one is text whatever it holds: the search stays short.
            const qsizetype found = QStringView(text).mid(i + 1, 48).indexOf(u'>');
            const qsizetype end = found < 0 ? -1 : i + 1 + found;
            if (end > i) {
                const QString inner = text.mid(i + 1, end - i - 1).trimmed();
                if (plainTag(inner) || colourTag(inner)) {
                    out += text.mid(i, end - i + 1);
                    i = end + 1;
                    continue;
                }
            }
            out += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QStringLiteral("&gt;");
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

QString withoutTags(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString result = text;
    result.remove(tag);
    // What is left of a broken tag is shown as the character it is.
    return result.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

} // namespace RoomLines
