#pragma once

#include <QWidget>

class ShopList;
class SkinButton;

// A pane of the top-up page: the options the web service offers, one line each, over one
// action button (skin "MainButton") that acts on the chosen option.
class OptionPane : public QWidget {
    Q_OBJECT
public:
    OptionPane(const QString& buttonId, const QString& caption, QWidget* parent = nullptr);

    ShopList* optionlist;

protected:
    SkinButton* m_button;
};
