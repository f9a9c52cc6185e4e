#pragma once

#include <functional>
#include <optional>

#include <QListWidget>

// One row of a shop list: the text it shows and the ID a purchase sends.
struct ShopEntry {
    QString label;
    QString value;
};

// The plain list of the shop pages: one line of text per entry, one row selectable by a tap.
// It takes its rows only from whole list replies.
class ShopList : public QListWidget {
    Q_OBJECT
public:
    // A row shows one line of a few dozen characters; the rest of a longer text is cut with "…"
    // before the list measures and draws it, far past what the row can show.
    static constexpr qsizetype MaxRowChars = 256;
    // Builds a row's text from its cells, in the order of the columns asked for.
    using LabelOf = std::function<QString(const QStringList& cells)>;

    // `idColumn` names the cell that becomes the entry's value.
    ShopList(const QString& idColumn, const QStringList& labelColumns, LabelOf labelOf, QWidget* parent = nullptr);

    // Replaces every row (and so clears the selection) from a list reply; returns false, and
    // changes nothing, for a reply that must leave the list as it was (see ShopRows).
    bool applyReply(const QString& reply);
    void setEntries(const QList<ShopEntry>& entries);
    QList<ShopEntry> entries() const;
    std::optional<ShopEntry> selectedEntry() const;

    // A value from a reply, ready to stand in a request's query: percent-encoded, so it is only
    // ever the one value (a plain number keeps its bytes).
    static QString encoded(const QString& value);

private:
    QStringList m_columns;
    LabelOf m_labelOf;
};
