#include "shop/chongzhi.h"

chongzhi::chongzhi(QWidget* parent)
    : SubPanel(QStringLiteral("充值中心"), parent)
{
}
