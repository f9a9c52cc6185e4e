#pragma once

#include <functional>

#include "PhoneWindow.h"
#include "ReplyCase.h"
#include "app/ReplyReader.h"

// A web-service method's replies through what reads them in the client: the web-service client's
// reply reader (read off the window's thread, handed over in order) and then the reader its reply
// handler calls, or the handler of the screen that shows the reply, made on the phone's window in
// the family's own process. The replies are handed over all at once, as they arrive from the
// network; the window is painted after each turn that handled one.
class WebSweepCase : public ReplyCase {
public:
    // Makes what reads a reply, on the window (a screen, when one shows the reply).
    using Reader = std::function<Read(QWidget* window)>;
    WebSweepCase(Build build, Reader reader);

    qsizetype build(qsizetype bytes) override;
    void feed() override;

private:
    ReplyReader m_replyReader;
    QByteArrayList m_bodies; // the replies as they come over the network
    PhoneWindow m_phone;
    Read m_read;
};
