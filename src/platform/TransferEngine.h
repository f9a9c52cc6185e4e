#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <curl/curl.h>

#include <QByteArray>

#include "platform/Transfer.h"

// The HTTP(S) GETs of one lane, run by one worker thread that drives a libcurl multi handle. The
// multi handle keeps the lane's connections, TLS sessions and DNS answers and lends them to its
// later transfers, so a burst of pictures from one host costs one handshake rather than one
// each. (A share handle over a pool of threads would do the same with locks, but libcurl does
// not support sharing its connection cache between concurrent threads.)
// At most `maxRunning` transfers run at once; the others wait in order. With a cap on waiting
// ones, a new transfer pushes out the oldest waiting one, which fails.
class TransferEngine {
public:
    // `maxWaiting` of 0 lets any number wait.
    TransferEngine(int maxRunning, int maxWaiting);
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    void start(const std::shared_ptr<Transfer>& transfer);
    // Takes a waiting transfer out; a running one is never delivered and ends with its reply, so
    // that its connection is kept, or is aborted if it has not ended soon after.
    void cancel(const std::shared_ptr<Transfer>& transfer);
    // Aborts every transfer, delivering none, and waits for the worker thread to end; a later
    // `start` starts a new one.
    void stop();

private:
    struct Running;
    void work();
    // Runs on the worker thread: the next hop of a redirect, or the transfer's delivery.
    bool followOrDeliver(Running& running, CURLcode code);
    void wake();

    const int m_maxRunning;
    const int m_maxWaiting;
    std::mutex m_lock;
    std::deque<std::shared_ptr<Transfer>> m_waiting;
    std::thread m_worker;
    CURLM* m_multi = nullptr; // the worker's, while it runs; woken through it
    // A wake-up is on its way that the worker has not yet taken: a table's seats asking for their
    // pictures at once wake the worker once, not once each.
    std::atomic<bool> m_wakePending{false};
    std::atomic<bool> m_stopping{false};
};
