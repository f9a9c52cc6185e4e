#include "channels/zhidao.h"

zhidao::zhidao(QWidget* parent)
    : SubPanel(QStringLiteral("在线指导咨询"), parent)
{
}

void zhidao::ConnectServer()
{
}
