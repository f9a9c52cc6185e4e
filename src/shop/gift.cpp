/*
 * Passes the GiftPicker base its three strings and sets the object name.
 */
#include "shop/gift.h"

gift::gift(QWidget* parent)
    : GiftPicker(QStringLiteral("]号玩家赠送礼物"), QStringLiteral("Gift.GetGifts"), QStringLiteral("_gift_Button1"), parent)
{
    setObjectName(QStringLiteral("comgift"));
}
