#include "platform/Random.h"

#include <algorithm>
#include <cmath>

#include <QRandomGenerator>

namespace {
Random::Source& installed()
{
    static Random::Source source;
    return source;
}
} // namespace

double Random::next()
{
    if (!installed())
        return QRandomGenerator::global()->generateDouble();
    const double u = installed()();
    // Keeps a careless source from drawing outside the range every caller relies on.
    if (std::isnan(u) || u < 0.0)
        return 0.0;
    return std::min(u, std::nextafter(1.0, 0.0));
}

void Random::install(Source source)
{
    installed() = std::move(source);
}
