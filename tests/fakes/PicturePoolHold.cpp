#include "PicturePoolHold.h"

#include <utility>

#include <QThreadPool>

#include "platform/PictureDecoder.h"

PicturePoolHold::PicturePoolHold()
    : m_held(PictureDecoder::pool().maxThreadCount())
{
    for (int i = 0; i < m_held; ++i)
        PictureDecoder::pool().start([this] { m_release.acquire(); });
}

PicturePoolHold::~PicturePoolHold()
{
    release();
}

void PicturePoolHold::release()
{
    m_release.release(std::exchange(m_held, 0));
}
