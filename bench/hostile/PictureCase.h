#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QWidget>

#include "HostileCase.h"
#include "platform/PictureDecoder.h"

class QLabel;

// One picture from a web host on every box of a picture path (the 18 seats' avatars, the
// new-moon card, the avatar shop's tiles), decoded as those paths decode it and shown; the
// baseline is a bare QImageReader decode of the same bytes for every box.
class PictureCase : public HostileCase {
public:
    using Build = std::function<QByteArray(qsizetype bytes)>;
    struct Path {
        PictureDecoder::Limits limits;
        QSize shown;
        Qt::AspectRatioMode fit;
        int boxes;
    };
    PictureCase(Build build, Path path);

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    void reset() override;
    bool bare() override;

private:
    Build m_build;
    Path m_path;
    QByteArray m_picture;
    QWidget m_window;
    QList<QLabel*> m_boxes;
    std::vector<PictureDecoder*> m_decoders;
    int m_handedBack = 0;
};
