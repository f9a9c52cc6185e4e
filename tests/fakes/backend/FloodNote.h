#pragma once

#include <QString>

// What a flood route did and when, one line on standard output with the wall clock in
// milliseconds, so that a script measuring the client from outside can line its own clock up
// with the flood: "flood KIND WHAT at MS".
namespace FloodNote {
void write(const QString& kind, const QString& what);
}
