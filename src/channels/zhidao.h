#pragma once

#include "app/SubPanel.h"

// The guide-channel page of the system panel, where players ask the guides for help.
class zhidao : public SubPanel {
    Q_OBJECT
public:
    explicit zhidao(QWidget* parent = nullptr);

    // Connects the guide channel (a guide's sign-in does this at once); the channel client
    // arrives with the guide channel itself, until then there is nothing to connect.
    void ConnectServer();
};
