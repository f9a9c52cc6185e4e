#pragma once

#include <mutex>

#include <QByteArrayList>
#include <QThread>

#include "TestCa.h"

class FakeHttpServer;

// The web service for the sweep: HTTPS with a throw-away CA on a thread of its own, answering a
// call that carries "n=<i>" with the i-th reply set last. The replies reach the client as they
// do from the service, over the network and its web-service client, and serving them costs the
// window's thread nothing. Everything else (a picture a reply names) is not found.
class ReplyHost {
public:
    ReplyHost();
    ~ReplyHost();
    ReplyHost(const ReplyHost&) = delete;
    ReplyHost& operator=(const ReplyHost&) = delete;

    // Makes the client call this host, trusting its CA.
    void serveTheClient();
    void setReplies(const QByteArrayList& replies);

private:
    QByteArray reply(qsizetype index);

    TestCa m_ca;
    QThread m_thread;
    FakeHttpServer* m_server; // lives on m_thread, which deletes it
    QString m_hostAndPort;
    std::mutex m_lock;
    QByteArrayList m_replies;
};
