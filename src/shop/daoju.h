#pragma once

#include "app/SubPanel.h"

// The item shop page of the system panel.
class daoju : public SubPanel {
    Q_OBJECT
public:
    explicit daoju(QWidget* parent = nullptr);
};
