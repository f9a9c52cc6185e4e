#include "shop/ShopRows.h"

#include <QXmlStreamReader>

std::optional<QList<QStringList>> ShopRows::read(const QString& reply, const QStringList& columns)
{
    if (reply.isEmpty() || reply.size() > MaxReplyChars)
        return std::nullopt;
    QList<QStringList> rows;
    // An error word or any other text without markup is a list without rows.
    if (!reply.contains(QLatin1Char('<')))
        return rows;

    QXmlStreamReader xml(reply);
    int depth = 0;
    bool inRow = false;
    QStringList row;
    QList<bool> taken;
    int cell = -1; // the column of the cell being read, or -1 for one nobody asked for
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > MaxDepth)
                return std::nullopt;
            if (depth == 2 && xml.name() == QLatin1String("ds")) {
                inRow = true;
                row = QStringList(columns.size());
                taken = QList<bool>(columns.size(), false);
            } else if (inRow && depth == 3) {
                cell = int(columns.indexOf(xml.name().toString()));
                if (cell >= 0 && taken[cell])
                    cell = -1;
                else if (cell >= 0)
                    taken[cell] = true;
            }
            break;
        case QXmlStreamReader::Characters:
            // A cell's text is all the text inside it, as the service's DataSet reader takes it.
            if (inRow && depth >= 3 && cell >= 0)
                row[cell] += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (inRow && depth == 3)
                cell = -1;
            else if (inRow && depth == 2) {
                rows.append(row);
                inRow = false;
            }
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return rows;
}
