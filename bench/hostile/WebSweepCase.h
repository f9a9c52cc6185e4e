#pragma once

#include <functional>

#include "PhoneWindow.h"
#include "ReplyCase.h"

// A web-service method's replies through what reads them in the client: the reader its reply
// handler calls, or the handler of the screen that shows the reply, made on the phone's window
// in the family's own process; the window is painted after each reply.
class WebSweepCase : public ReplyCase {
public:
    // Makes what reads a reply, on the window (a screen, when one shows the reply).
    using Reader = std::function<Read(QWidget* window)>;
    WebSweepCase(Build build, Reader reader);

private:
    PhoneWindow m_phone;
    Read m_read;
};
