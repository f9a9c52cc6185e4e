#pragma once

#include <functional>

// The one source of chance draws: uniform numbers in [0, 1). A system generator unless a test
// installs a source of its own, so that what a draw decides can be checked.
class Random {
public:
    using Source = std::function<double()>;

    // A draw u with 0 <= u < 1; an installed source's value is clamped into that range.
    static double next();
    // Installs a source for draws from now on; an empty one goes back to the system generator.
    static void install(Source source);
};
