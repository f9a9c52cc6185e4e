#pragma once

#include <QByteArray>

class FakeWebService;

// The gifts of the local backend's tables: the lists the two gift pickers ask for.
class DemoGifts {
public:
    static void install(FakeWebService& web);

    static QByteArray gifts();
    static QByteArray superGifts();
};
