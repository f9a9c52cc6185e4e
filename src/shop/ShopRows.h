#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

// Reads the web service's list replies of the shop pages (items, gold and VIP options): a
// DataSet whose root holds one `ds` element per row. Only the root's direct `ds` children are
// rows; of each row the named columns are taken (their first occurrence, as text; a missing
// column is ""). Read with XmlDocument, bounded in size and depth; the reply is read only up to
// its first MaxRows rows.
class ShopRows {
public:
    // No value when the reply must leave a list as it was: the empty text, markup that is not
    // well-formed, or a reply past the size or depth bounds. A well-formed text without rows,
    // plain text without markup included, gives an empty list.
    static std::optional<QList<QStringList>> read(const QString& reply, const QStringList& columns);

    static constexpr qsizetype MaxReplyChars = 2 * 1024 * 1024;
    static constexpr int MaxDepth = 32;
    // The shop offers tens of items and options.
    static constexpr int MaxRows = 1000;
};
