#pragma once

#include "app/SubPanel.h"

// The lucky-draw page of the system panel.
class choujiang : public SubPanel {
    Q_OBJECT
public:
    explicit choujiang(QWidget* parent = nullptr);
};
