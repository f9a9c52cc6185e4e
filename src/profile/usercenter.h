#pragma once

#include "app/SubPanel.h"

// The personal centre page of the system panel.
class usercenter : public SubPanel {
    Q_OBJECT
public:
    explicit usercenter(QWidget* parent = nullptr);
};
