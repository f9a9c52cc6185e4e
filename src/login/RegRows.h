#pragma once

#include <QString>

class MyLabel;
class QLineEdit;
class QWidget;

// The kinds of row the registration form is made of, sized on the design grid.
class RegRows {
public:
    // A text input 400 wide: white text of size 26 on a see-through background, in a thin frame
    // so the player sees where to type.
    static QLineEdit* input(const QString& name, QWidget* parent);
    // A caption in #FF9900, 120 wide, followed by `control`, the row as wide as the form.
    static QWidget* inputRow(const QString& caption, QWidget* control, QWidget* parent);
    // A red "*" and a hint in #CCCCCC, in a row 600 wide.
    static QWidget* hintRow(const QString& hint, QWidget* parent);
    // A red message, hidden at start; while hidden it takes no room, so rows below move up.
    static MyLabel* message(const QString& name, const QString& text, QWidget* parent);
    // A white line at alpha 0.3, one pixel high, across 98 % of the width (centred).
    static QWidget* rule(QWidget* parent);
};
