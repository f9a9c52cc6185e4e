#include "profile/usercenter.h"

usercenter::usercenter(QWidget* parent)
    : SubPanel(QStringLiteral("个人中心"), parent)
{
}
