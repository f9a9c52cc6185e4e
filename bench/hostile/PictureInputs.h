#pragma once

#include <QByteArray>

// Pictures a hostile web host sends, each built to about `bytes`: legal on the wire and within
// the header checks of every picture path.
namespace PictureInputs {

// A progressive JPEG of `side`×`side` pixels whose last scan repeats up to `bytes`.
QByteArray manyScans(int side, qsizetype bytes);
// A PNG of one colour, up to 5790×5790 (it squeezes about 1,000 to 1), then random rows.
QByteArray largePng(qsizetype bytes);
// An .ico whose directory says 256×256 and holds the large PNG.
QByteArray icoOfLargePng(qsizetype bytes);
// A legal 2048×2048 PNG; random rows make it larger on the wire, up to the tiles' 1 MB.
QByteArray tilePng(qsizetype bytes);
// A legal 1024×1024 PNG, to hold the hostile ones against; random rows make it about `bytes`.
QByteArray legalPng(qsizetype bytes);

} // namespace PictureInputs
