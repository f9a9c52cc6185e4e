#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>

// The rows of a web-service reply, read with XmlDocument (bounded in size and depth): a row is an element
// of a given name, its cells the row's direct child elements as name and text, in document
// order. A reply that is not well-formed, too deep or too large gives no value at all, so the
// caller keeps what it shows. Only the rows up to a cap are read: the reply is read no further.
class XmlRows {
public:
    using Row = QList<std::pair<QString, QString>>;

    static constexpr qsizetype MaxReplyChars = 2 * 1024 * 1024;
    static constexpr int MaxDepth = 32;
    // A friend list or blacklist holds a few hundred players, as many as the user document's ids.
    static constexpr int MaxRows = 10000;

    // Every element named `rowName`, at any depth outside another row, up to `maxRows` of them.
    static std::optional<QList<Row>> rows(const QString& xml, const QString& rowName, int maxRows = MaxRows);
    // The root element's direct children, as one row.
    static std::optional<Row> rootChildren(const QString& xml);

    // The text of the first cell named `name`; `found` tells a missing cell from an empty one.
    static QString cell(const Row& row, const QString& name, bool* found = nullptr);
};
