#include "channels/DaLaBaServerClass.h"

DaLaBaServerClass::DaLaBaServerClass(QObject* parent)
    : QObject(parent)
{
}

// The real-time layer that carries this channel is not in the program yet: until it is,
// connecting and closing leave the client as it is.
void DaLaBaServerClass::Connect()
{
}

void DaLaBaServerClass::close()
{
}
