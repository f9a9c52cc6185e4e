#pragma once

#include "profile/FriendRow.h"

// An applicant's or a blacklisted player's row: the name exactly as received, in the list's
// default colour.
class friendapplyitem : public FriendRow {
    Q_OBJECT
public:
    explicit friendapplyitem(QWidget* parent = nullptr);

    QString data() const { return m_data; }
    void setData(const QString& text);

private:
    QString m_data;
};
