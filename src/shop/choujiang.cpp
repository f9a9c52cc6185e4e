#include "shop/choujiang.h"

choujiang::choujiang(QWidget* parent)
    : SubPanel(QStringLiteral("幸运抽奖"), parent)
{
}
