#pragma once

#include "app/SubPanel.h"

// The top-up centre page of the system panel.
class chongzhi : public SubPanel {
    Q_OBJECT
public:
    explicit chongzhi(QWidget* parent = nullptr);
};
