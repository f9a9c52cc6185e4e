/*
 * Blocks the pool by queueing one task per thread, each waiting for a permit and then reporting
 * its exit.
 */
#include "PicturePoolHold.h"

#include <utility>

#include <QThreadPool>

#include "platform/PictureDecoder.h"

PicturePoolHold::PicturePoolHold()
    : m_holders(PictureDecoder::pool().maxThreadCount())
    , m_held(m_holders)
{
    for (int i = 0; i < m_holders; ++i)
        PictureDecoder::pool().start([this] {
            m_release.acquire();
            m_finished.release();
        });
}

PicturePoolHold::~PicturePoolHold()
{
    release();
    m_finished.acquire(m_holders);
}

void PicturePoolHold::release()
{
    // Zeroes the count, so a second call releases nothing.
    m_release.release(std::exchange(m_held, 0));
}
