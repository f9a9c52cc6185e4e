#pragma once

#include "shop/GiftPicker.h"

// The premium-gift picker of the table: the gifts of `Gift.GetSuperGifts`. It makes no test of
// the game's state: the table refuses a premium gift once the game has started.
class supergift : public GiftPicker {
    Q_OBJECT
public:
    explicit supergift(QWidget* parent = nullptr);
};
