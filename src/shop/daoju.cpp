#include "shop/daoju.h"

daoju::daoju(QWidget* parent)
    : SubPanel(QStringLiteral("道具购买中心"), parent)
{
}
