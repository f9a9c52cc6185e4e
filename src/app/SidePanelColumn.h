#pragma once

class MyLabel;
class QVBoxLayout;
class QWidget;

// The shape the table's side-panel pages share (the mark picker, the gift pickers): a column over
// the whole page, rows 20 units apart, headed by the page's white title of 24 units.
struct SidePanelColumn {
    QVBoxLayout* column;
    // Named "txttitle"; its width is the page's to set.
    MyLabel* title;

    // Lays `page` out as that column, with the title in it and nothing else yet.
    static SidePanelColumn build(QWidget* page);
};
