#pragma once

#include "shop/OptionPane.h"

// The gold pane of the top-up page: the top-up options the web service offers, and the web
// payment page for the chosen one, opened in the system browser. The payment happens there;
// the pane learns nothing of it.
class pay : public OptionPane {
    Q_OBJECT
public:
    explicit pay(QWidget* parent = nullptr);

    void Show();
    void OnGetPointBack(const QString& reply);
    void btnPay_clickHandler();

    SkinButton* _pay_Button1() const { return m_button; }
};
