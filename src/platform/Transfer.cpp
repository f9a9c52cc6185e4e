/*
 * Cancelling and delivering share one lock and one flag, so the callback runs at most once and
 * cancel() waits out one running on another thread.
 */
#include "platform/Transfer.h"

Transfer::Transfer(QByteArray target, QByteArray extraCaFile, Delivery delivery)
    : m_target(std::move(target))
    , m_extraCaFile(std::move(extraCaFile))
    , m_delivery(std::move(delivery))
{
}

void Transfer::cancel()
{
    std::lock_guard guard(m_lock);
    m_cancelled = true;
}

void Transfer::deliver(const UrlResult& result)
{
    std::lock_guard guard(m_lock);
    if (m_cancelled)
        return;
    m_cancelled = true; // delivered once
    m_delivery(result);
}
