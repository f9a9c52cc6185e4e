/*
 * Passes GiftPicker the strings of the premium gifts and sets a separate object name.
 */
#include "shop/supergift.h"

supergift::supergift(QWidget* parent)
    : GiftPicker(QStringLiteral("]号玩家赠送高级礼物"), QStringLiteral("Gift.GetSuperGifts"),
                 QStringLiteral("_supergift_Button1"), parent)
{
    setObjectName(QStringLiteral("comsupergift"));
}
