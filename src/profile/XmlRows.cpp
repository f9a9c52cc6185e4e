/*
 * Turns a parsed reply into plain lists of name and text pairs. Both readers leave the limits to
 * XmlDocument::parse and pass its failure on as nullopt; rows then walks the tree for matching
 * elements, rootChildren takes the root alone, and cell looks a value up in the result.
 */
#include "profile/XmlRows.h"

#include <vector>

#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"

namespace {

XmlRows::Row cellsOf(const XmlElement& row)
{
    XmlRows::Row cells;
    // The cell's text, nested markup included.
    for (XmlElement cell = row.firstChildElement(); !cell.isNull(); cell = cell.nextSiblingElement())
        cells.append({cell.tagName(), cell.text()});
    return cells;
}

} // namespace

std::optional<QList<XmlRows::Row>> XmlRows::rows(const QString& xml, const QString& rowName, int maxRows)
{
    XmlDocument::Limits limits;
    limits.maxChars = MaxReplyChars;
    limits.maxDepth = MaxDepth;
    limits.maxRows = maxRows;
    limits.rowName = rowName;
    limits.cutRows = true;
    const auto document = XmlDocument::parse(xml, limits);
    if (!document)
        return std::nullopt;
    QList<Row> rows;
    // Document order, without recursion; a row's own elements are not searched for rows.
    std::vector<XmlElement> pending{document->root()};
    std::vector<XmlElement> children;
    while (!pending.empty()) {
        const XmlElement element = pending.back();
        pending.pop_back();
        if (element.tagName() == rowName) {
            rows.append(cellsOf(element));
            continue;
        }
        children.clear();
        for (XmlElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            children.push_back(child);
        // The stack is read from the back, so children go on in reverse: for a, b and c it holds
        // c, b, a, and a comes off first, with its whole subtree before b.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return rows;
}

std::optional<XmlRows::Row> XmlRows::rootChildren(const QString& xml)
{
    const auto document = XmlDocument::parse(xml, MaxReplyChars, MaxDepth);
    if (!document)
        return std::nullopt;
    return cellsOf(document->root());
}

QString XmlRows::cell(const Row& row, const QString& name, bool* found)
{
    // Names compare case-sensitively, so "ID" and "id" are different cells.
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
