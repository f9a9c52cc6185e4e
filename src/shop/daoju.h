#pragma once

#include "app/SubPanel.h"

class MyLabel;
class QLineEdit;
class ShopList;
class SkinButton;
struct ShopEntry;

// The item shop page of the system panel: the signed-in user's statistics, the items on sale
// with their prices, and the purchase of a number of one item for gold. The web service keeps
// the catalogue and decides every purchase; the page checks the choice, asks, sends and reports.
class daoju : public SubPanel {
    Q_OBJECT
public:
    explicit daoju(QWidget* parent = nullptr);

    // Fills the labels from the sign-in state, shows the page, reloads the items and refreshes
    // the user. The system panel calls it through SubPanel::Show.
    void Fill();
    void btnPay_clickHandler();
    void GetDaoJuBack(const QString& reply);
    void BuyDaoJuBack(const QString& reply);

    // The count as the purchase reads it: decimal digits only, 0 for anything else, for the
    // empty text and for a number past 2147483647.
    static int readCount(const QString& text);

    QWidget* daojugroup;
    QWidget* groupbuy;
    QLineEdit* txtCount;
    SkinButton* btnPay;
    ShopList* optionlist;
    MyLabel* lbgold;
    MyLabel* lbcharm;
    MyLabel* lbscore;
    MyLabel* lbact;
    MyLabel* lbheimai;
    MyLabel* lbrunaway;
    MyLabel* lbknife;
    MyLabel* lbyansi;
    MyLabel* lbleader;
    MyLabel* lbmemory;
    MyLabel* lbCTK;

private:
    QWidget* buildStatistics();
    QWidget* buildBuyRow();
    // Sends the purchase that the player confirmed: the row and count checked when he asked.
    void buy(const ShopEntry& entry, const QString& count);
};
