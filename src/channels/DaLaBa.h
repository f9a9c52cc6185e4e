#pragma once

#include "app/SubPanel.h"

// The loudspeaker page of the system panel: the lines of the loudspeaker channel.
class DaLaBa : public SubPanel {
    Q_OBJECT
public:
    explicit DaLaBa(QWidget* parent = nullptr);
};
