#include "room/RoomLines.h"

#include <QRegularExpression>

namespace RoomLines {

QString red(const QString& text) { return QStringLiteral("<font color=\"#ff0000\">") + text + QStringLiteral("</font>"); }

QString yellow(const QString& text)
{
    return QStringLiteral("<font color=\"#ffff00\">") + text + QStringLiteral("</font>");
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
