#pragma once

#include <QVariantMap>

#include "profile/FriendRow.h"

// A friend's row: while the friend is online, the nickname and where the friend is, in red;
// otherwise the bare nickname in black.
class frienditem : public FriendRow {
    Q_OBJECT
public:
    explicit frienditem(QWidget* parent = nullptr);

    QVariantMap data() const { return m_data; }
    // A recycled row takes the text and the colour of its new item.
    void setData(const QVariantMap& item);

private:
    QVariantMap m_data;
};
