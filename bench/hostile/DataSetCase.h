#pragma once

#include <functional>

#include "PhoneWindow.h"
#include "ReplyCase.h"

// A list reply (a data set of one row repeated) bound by a screen of the client and shown: one
// turn of the event loop, then the window is painted. Each run starts from an empty list.
class DataSetCase : public ReplyCase {
public:
    void reset() override;

    // `row` repeated to about `bytes`, in one data set.
    static QString rows(const QString& row, qsizetype bytes);

protected:
    // Hands a reply to the screen the case shows in phone().
    using Bind = std::function<void(const QString& reply)>;
    DataSetCase(Build build, Bind bind);

    PhoneWindow& phone() { return m_phone; }

private:
    PhoneWindow m_phone;
    Bind m_bind;
};
