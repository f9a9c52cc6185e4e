#pragma once
// The program's window as the shell tests bring it up: at a phone's size, shown, active, then
// started as the program starts it.

#include <QSignalSpy>
#include <QSize>
#include <QTest>

#include "shell/quorvel.h"

namespace StartedApp {

// False when the window never became active or the program never reported that it started.
inline bool start(quorvel& app, QSize size)
{
    app.setFixedSize(size);
    app.show();
    if (!QTest::qWaitForWindowActive(&app))
        return false;
    QSignalSpy started(&app, &quorvel::started);
    app.start();
    return started.wait(5000);
}

} // namespace StartedApp
