#include "profile/XmlRows.h"

#include <QXmlStreamReader>

namespace {

// One pass over the reply; `wanted` decides at each start element outside a row whether it
// opens a row (depth 1 is the root).
template <typename Wanted>
std::optional<QList<XmlRows::Row>> scan(const QString& xml, Wanted wanted)
{
    if (xml.size() > XmlRows::MaxReplyChars)
        return std::nullopt;
    QXmlStreamReader reader(xml);
    QList<XmlRows::Row> rows;
    XmlRows::Row current;
    int depth = 0;
    int rowDepth = -1;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > XmlRows::MaxDepth)
                return std::nullopt;
            const QString name = reader.name().toString();
            if (rowDepth < 0) {
                if (wanted(name, depth)) {
                    rowDepth = depth;
                    current.clear();
                }
            } else if (depth == rowDepth + 1) {
                // The cell's text, nested markup included; the reader stays bounded by the
                // reply's size, which was checked above.
                current.append({name, reader.readElementText(QXmlStreamReader::IncludeChildElements)});
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == rowDepth) {
                rows.append(current);
                rowDepth = -1;
            }
            --depth;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return rows;
}

} // namespace

std::optional<QList<XmlRows::Row>> XmlRows::rows(const QString& xml, const QString& rowName)
{
    return scan(xml, [&rowName](const QString& name, int) { return name == rowName; });
}

std::optional<XmlRows::Row> XmlRows::rootChildren(const QString& xml)
{
    const auto found = scan(xml, [](const QString&, int depth) { return depth == 1; });
    if (!found || found->isEmpty())
        return std::nullopt;
    return found->first();
}

QString XmlRows::cell(const Row& row, const QString& name, bool* found)
{
    for (const auto& [cellName, text] : row) {
        if (cellName == name) {
            if (found)
                *found = true;
            return text;
        }
    }
    if (found)
        *found = false;
    return QString();
}
