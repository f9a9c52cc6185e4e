#pragma once

#include <functional>

#include "PhoneWindow.h"
#include "ReplyCase.h"
#include "ReplyHost.h"

// A web-service method's replies through what reads them in the client: the reader its reply
// handler calls, or the handler of the screen that shows the reply, made on the phone's window
// in the family's own process. The replies are asked for as the client asks, all at once, and
// come from the service's host over HTTPS; the window is painted after each turn that handled one.
class WebSweepCase : public ReplyCase {
public:
    // Makes what reads a reply, on the window (a screen, when one shows the reply).
    using Reader = std::function<Read(QWidget* window)>;
    WebSweepCase(QString method, Build build, Reader reader);

    qsizetype build(qsizetype bytes) override;
    void feed() override;

private:
    const QString m_method;
    ReplyHost m_host;
    PhoneWindow m_phone;
    Read m_read;
};
