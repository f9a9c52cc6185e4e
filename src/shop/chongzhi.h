#pragma once

#include "app/SubPanel.h"

class QButtonGroup;
class SkinRadioButton;
class buyvip;
class pay;

// The top-up page of the system panel: two text tabs over two overlaid panes, gold (the web
// payment page) and VIP (bought through the web service). Each opening returns to gold.
class chongzhi : public SubPanel {
    Q_OBJECT
public:
    explicit chongzhi(QWidget* parent = nullptr);

    // Selects the gold tab and loads its pane; the system panel calls it through SubPanel::Show.
    void Fill();
    // Both run on every click of their tab, also when it is selected already.
    void rbpay_clickHandler();
    void rbvip_clickHandler();

    QWidget* _chongzhi_HGroup1;
    SkinRadioButton* rbpay;
    SkinRadioButton* rbvip;
    QButtonGroup* grouppay;
    buyvip* comvip;
    pay* compay;
};
