#pragma once

#include "shop/GiftPicker.h"

// The gift picker of the table: the gifts of `Gift.GetGifts`, sent in any phase.
class gift : public GiftPicker {
    Q_OBJECT
public:
    explicit gift(QWidget* parent = nullptr);
};
