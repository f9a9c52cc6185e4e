#pragma once

#include "app/SubPanel.h"

// The public chat room page of the system panel.
class chat : public SubPanel {
    Q_OBJECT
public:
    explicit chat(QWidget* parent = nullptr);
};
