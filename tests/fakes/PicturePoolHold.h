#pragma once

#include <QSemaphore>

// Holds every thread of the picture decoders' pool until released, so that a picture asked for
// meanwhile waits, decoded by no one: what a screen shows then is what it shows until a slow
// picture is ready.
class PicturePoolHold {
public:
    PicturePoolHold();
    ~PicturePoolHold();
    void release();

private:
    QSemaphore m_release;
    int m_held;
};
