/*
 * Turns a wanted size in bytes into picture dimensions and a number of random rows for
 * HostilePictures.
 */
#include "PictureInputs.h"

#include <algorithm>
#include <cmath>

#include <QSize>

#include "HostilePictures.h"

namespace PictureInputs {

QByteArray manyScans(int side, qsizetype bytes)
{
    return HostilePictures::repeatedScans(HostilePictures::progressiveJpeg(QSize(side, side)), bytes);
}

QByteArray largePng(qsizetype bytes)
{
    // For 1,000,000 bytes the root is 15,811, held to 5790; the flat part takes 134,096 bytes and
    // the rest makes 37 random rows of 23,160 bytes.
    const int side = std::min<int>(5790, int(std::sqrt(double(bytes) * 1000 / 4)));
    const qsizetype flat = qsizetype(side) * side * 4 / 1000;
    return HostilePictures::png(QSize(side, side), int(std::max<qsizetype>(0, bytes - flat) / (side * 4)));
}

QByteArray icoOfLargePng(qsizetype bytes)
{
    return HostilePictures::icoHolding(largePng(bytes), 256);
}

QByteArray tilePng(qsizetype bytes)
{
    // 1,048,576 bytes less 32,768 make 124 random rows of 8,192.
    return HostilePictures::png(QSize(2048, 2048), int((bytes - 32 * 1024) / (2048 * 4)));
}

QByteArray legalPng(qsizetype bytes)
{
    return HostilePictures::png(QSize(1024, 1024), int(std::max<qsizetype>(0, bytes - 4 * 1024) / (1024 * 4)));
}

} // namespace PictureInputs
