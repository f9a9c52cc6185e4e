#pragma once

#include <QByteArray>
#include <QSize>

// Pictures a hostile web host may send, and legal ones to hold against them, made on the spot.
class HostilePictures {
public:
    // A PNG of one colour; `noisyRows` rows of random pixels make it larger on the wire.
    static QByteArray png(QSize size, int noisyRows = 0);
    // A progressive JPEG of one colour, as an encoder writes it (about 10 scans).
    static QByteArray progressiveJpeg(QSize size);
    // `jpeg` with its last scan repeated until the file reaches `bytes`: every scan is a pass
    // over the whole picture, though each takes only a few bytes.
    static QByteArray repeatedScans(const QByteArray& jpeg, qsizetype bytes);
    // An .ico whose directory names `claimedSide` pixels on either side and holds `png`.
    static QByteArray icoHolding(const QByteArray& png, int claimedSide);
};
