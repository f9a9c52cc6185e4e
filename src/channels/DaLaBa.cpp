#include "channels/DaLaBa.h"

DaLaBa::DaLaBa(QWidget* parent)
    : SubPanel(QStringLiteral("大喇叭"), parent)
{
}
