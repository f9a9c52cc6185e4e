#include "shop/ShopRows.h"

#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"

std::optional<QList<QStringList>> ShopRows::read(const QString& reply, const QStringList& columns)
{
    if (reply.isEmpty() || reply.size() > MaxReplyChars)
        return std::nullopt;
    QList<QStringList> rows;
    // An error word or any other text without markup is a list without rows.
    if (!reply.contains(QLatin1Char('<')))
        return rows;

    XmlDocument::Limits limits;
    limits.maxChars = MaxReplyChars;
    limits.maxDepth = MaxDepth;
    limits.maxRows = MaxRows;
    limits.cutRows = true;
    const auto document = XmlDocument::parse(reply, limits);
    if (!document)
        return std::nullopt;
    const QString rowName = QStringLiteral("ds");
    for (XmlElement ds = document->root().firstChildElement(rowName); !ds.isNull(); ds = ds.nextSiblingElement(rowName)) {
        // A cell's text is all the text inside it, as the service's DataSet reader takes it.
        QStringList row;
        row.reserve(columns.size());
        for (const QString& column : columns)
            row.append(ds.firstChildElement(column).text());
        rows.append(row);
    }
    return rows;
}
