#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include <QByteArray>

#include "platform/UrlLoader.h"

// One GET as a loader asked for it, handed to a transfer engine: it ends in exactly one
// delivery, unless it is cancelled before.
class Transfer {
public:
    using Delivery = std::function<void(const UrlResult&)>;
    // `extraCaFile` is the path of a PEM file of CAs trusted beside the system's, empty for none.
    Transfer(QByteArray target, QByteArray extraCaFile, Delivery delivery);

    const QByteArray& target() const { return m_target; }
    const QByteArray& extraCaFile() const { return m_extraCaFile; }
    bool cancelled() const { return m_cancelled; }
    // Once this returns, no delivery is running or will start.
    void cancel();
    // Hands over the outcome, unless the transfer is cancelled or already delivered.
    void deliver(const UrlResult& result);

private:
    const QByteArray m_target;
    const QByteArray m_extraCaFile;
    const Delivery m_delivery;
    std::mutex m_lock;
    std::atomic<bool> m_cancelled{false};
};
