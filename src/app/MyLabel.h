#pragma once

#include "skins/TextLabel.h"

// The application's text label: a TextLabel whose font size starts at 22 design units. Every
// screen's captions, values and rich lines, and the label part of the button skins, are one.
class MyLabel : public TextLabel {
    Q_OBJECT
public:
    explicit MyLabel(QWidget* parent = nullptr);
};
