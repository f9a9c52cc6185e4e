#pragma once

#include <QByteArray>
#include <QString>

class FakeWebService;

// The new-moon card pictures of the web site: one small PNG per card code, each in its own
// colour, served under "/game/images/newmoon/" + code + ".png".
class DemoMoonCards {
public:
    static QByteArray picture(const QString& code);
    static void install(FakeWebService& web);
};
