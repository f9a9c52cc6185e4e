/*
 * Counts the connections a server accepted before a given moment. connectionsBefore opens a
 * loopback connection and runs an event loop; during that wait take recognises the connection by
 * its port and stores the count.
 */
#include "ConnectionMarker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include "TestFailure.h"

bool ConnectionMarker::take(QTcpSocket* socket, int accepted)
{
    if (!m_port || socket->peerPort() != m_port)
        return false;
    m_before = accepted;
    socket->abort();
    socket->deleteLater();
    return true;
}

int ConnectionMarker::connectionsBefore(quint16 port, const CallerLine& caller)
{
    // Lets connects already queued in the event loop start first, so that they come ahead of the
    // marker.
    QCoreApplication::processEvents();
    QTcpSocket marker;
    // Bound first, so that the server knows the marker by its port when it accepts it.
    if (!marker.bind(QHostAddress::LocalHost, 0)) {
        TestFailure::report(caller, "the order marker connection could not take a port");
        return -1;
    }
    m_port = marker.localPort();
    // -1 stands for not taken yet, since 0 is a valid count.
    m_before = -1;
    marker.connectToHost(QHostAddress::LocalHost, port);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_before >= 0)
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    // With 0 here take refuses every socket again, so a later client given the same port is not
    // swallowed.
    m_port = 0;
    if (m_before < 0)
        TestFailure::report(caller, "the order marker connection was never accepted");
    return m_before;
}
