#pragma once

#include "TestFailure.h"

#include <QtGlobal>

class QTcpSocket;

// A connection a test opens after an act, which a fake server knows by its port: a client's
// connect begins with a TCP connect on loopback that the server accepts in order, so the
// connections the server accepted before the marker include every one the act opened.
class ConnectionMarker {
public:
    // Whether `socket`, just accepted, is the marker; then `accepted` (the connections counted
    // so far) is kept as the answer and the marker is closed.
    bool take(QTcpSocket* socket, int accepted);
    // Opens the marker to `port` on loopback and waits until the server has taken it: the
    // connections counted before it. When it never came, fails the running test at `caller`
    // and gives -1.
    int connectionsBefore(quint16 port, const CallerLine& caller);

private:
    quint16 m_port = 0;
    int m_before = -1;
};
