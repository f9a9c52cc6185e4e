#pragma once

#include "app/SubPanel.h"

class BusyIndicator;
class MyLabel;
class SmallButton;
class Timer;

// The lucky-draw page of the system panel: a draw costs 10 gift vouchers or else 5 gold; the
// web service takes the fee, picks the prize and names it by a code that the page shows as
// text. While shown, the page copies the two balances from the signed-in user every 2 s.
class choujiang : public SubPanel {
    Q_OBJECT
public:
    explicit choujiang(QWidget* parent = nullptr);

    // Run by SubPanel::Show and SubPanel::Hide, which the system panel calls.
    void Fill();
    void Leave();
    void UpdateInfo();
    void btnChouJiang_clickHandler();
    void OnStartBack(const QString& reply);

    // The text of a lucky-draw code; anything but "0" to "24" exactly gives the failure text.
    static QString resultText(const QString& code);
    static const QString FailureText;

    Timer* timer;
    MyLabel* test;
    MyLabel* lbgift;
    MyLabel* lbgold;
    SmallButton* btnChouJiang;
    BusyIndicator* busy;
    MyLabel* lbResult;

private:
    void startDraw();
    void backToIdle();
};
