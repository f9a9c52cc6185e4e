#pragma once

#include "shop/OptionPane.h"

// The VIP pane of the top-up page: the VIP options the web service offers, bought at once
// (without a question) with the user's gold. The service decides price and effect.
class buyvip : public OptionPane {
    Q_OBJECT
public:
    explicit buyvip(QWidget* parent = nullptr);

    void Show();
    // Fills the list and, for every reply that is a list (rows or none), refreshes the user.
    void OnGetVIPBack(const QString& reply);
    void btnPay_clickHandler();
    void BuyBack(const QString& reply);

    SkinButton* _buyvip_Button1() const { return m_button; }
};
