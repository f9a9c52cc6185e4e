/*
 * Turns a list reply into rows of text that each carry a value out of sight. applyReply reads the
 * reply through ShopRows, splits each row into value and label and hands them to setEntries, which
 * rebuilds the widget. The items themselves are the only store: entries and selectedEntry read
 * label and value back from them.
 */
#include "shop/ShopList.h"

#include <QUrl>

#include "platform/ShownText.h"
#include "shop/ShopRows.h"

// The ID column goes first in m_columns; applyReply relies on that order when it takes the first
// cell as the value.
ShopList::ShopList(const QString& idColumn, const QStringList& labelColumns, LabelOf labelOf, QWidget* parent)
    : QListWidget(parent)
    , m_columns(QStringList{idColumn} + labelColumns)
    , m_labelOf(std::move(labelOf))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every row is one line of the same font, so the list measures one and not each.
    setUniformItemSizes(true);
    setStyleSheet(QStringLiteral("QListWidget { background: rgba(255,255,255,230); color: #000000; }"
                                 "QListWidget::item { padding: 4px; }"
                                 "QListWidget::item:selected { background: #FFCC66; color: #000000; }"));
}

bool ShopList::applyReply(const QString& reply)
{
    const std::optional<QList<QStringList>> rows = ShopRows::read(reply, m_columns);
    if (!rows)
        return false;
    QList<ShopEntry> entries;
    entries.reserve(rows->size());
    // With the columns ID, DJName and DJGold, a row "7", "Rose", "5" gives the label function
    // "Rose" and "5", and the entry the value "7".
    for (const QStringList& cells : *rows)
        entries.append({m_labelOf(cells.mid(1)), cells.first()});
    setEntries(entries);
    return true;
}

void ShopList::setEntries(const QList<ShopEntry>& entries)
{
    clear();
    for (const ShopEntry& entry : entries) {
        // A row is one line: a long text from a reply is cut to what a row can show.
        auto* item = new QListWidgetItem(ShownText::cut(entry.label, MaxRowChars), this);
        item->setData(Qt::UserRole, entry.value);
    }
    setCurrentRow(-1);
    clearSelection();
}

QList<ShopEntry> ShopList::entries() const
{
    QList<ShopEntry> all;
    for (int i = 0; i < count(); ++i)
        all.append({item(i)->text(), item(i)->data(Qt::UserRole).toString()});
    return all;
}

std::optional<ShopEntry> ShopList::selectedEntry() const
{
    const QList<QListWidgetItem*> chosen = selectedItems();
    if (chosen.isEmpty())
        return std::nullopt;
    return ShopEntry{chosen.first()->text(), chosen.first()->data(Qt::UserRole).toString()};
}

QString ShopList::encoded(const QString& value)
{
    // Percent-encoding yields ASCII only, so the Latin-1 step loses nothing; "a&b=1" becomes
    // "a%26b%3D1".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
