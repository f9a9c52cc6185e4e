/*
 * Stores a friend's item and renders it as one label, so "Tom" online at "Lobby" reads
 * "Tom(Lobby)".
 */
#include "profile/frienditem.h"

#include "app/MyLabel.h"

frienditem::frienditem(QWidget* parent)
    : FriendRow(parent)
{
}

void frienditem::setData(const QVariantMap& item)
{
    m_data = item;
    // An empty map is stored, but the label keeps its earlier text and colour.
    if (item.isEmpty())
        return;
    const QString nickname = item.value(QStringLiteral("nickname")).toString();
    if (item.value(QStringLiteral("online")).toBool()) {
        label()->setText(nickname + QStringLiteral("(") + item.value(QStringLiteral("where")).toString()
                         + QStringLiteral(")"));
        label()->setColor(0xFF0000);
    } else {
        label()->setText(nickname);
        label()->setColor(0x000000);
    }
}
