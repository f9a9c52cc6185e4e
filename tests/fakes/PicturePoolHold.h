#pragma once

#include <QSemaphore>

// Holds every thread of the picture decoders' pool until released, so that a picture asked for
// meanwhile waits, decoded by no one: what a screen shows then is what it shows until a slow
// picture is ready.
class PicturePoolHold {
public:
    PicturePoolHold();
    // Waits until every holder has let go: a holder that has not yet run when the test ends
    // would otherwise take its permit from whatever is later made at the same address.
    ~PicturePoolHold();
    void release();

private:
    QSemaphore m_release;
    QSemaphore m_finished;
    const int m_holders;
    int m_held;
};
