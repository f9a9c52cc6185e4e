/*
 * Keeps the received name and shows it unchanged in the label.
 */
#include "profile/friendapplyitem.h"

#include "app/MyLabel.h"

friendapplyitem::friendapplyitem(QWidget* parent)
    : FriendRow(parent)
{
}

void friendapplyitem::setData(const QString& text)
{
    m_data = text;
    label()->setText(text);
}
