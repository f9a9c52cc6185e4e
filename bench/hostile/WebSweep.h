#pragma once

#include <vector>

#include "FamilyBench.h"
#include "WebSweepCase.h"

// The sweep of every web-service method whose reply the client reads: for each, replies of as
// many rows as fit ("rows"), of one long value ("text") and of nesting as deep as the readers
// allow, over and over ("deep"), through what reads the reply (`WebSweepCase`). Named
// `sweep.web.<method>.<shape>`. Methods whose reply nobody reads (the friend centre's orders)
// have no family.
namespace WebSweep {

// One family of the sweep: its name, its replies and what reads them.
struct Sweep {
    QString family;
    ReplyCase::Build build;
    WebSweepCase::Reader reader;
};

QList<Sweep> sweeps();
void addFamilies(std::vector<Family>& all);

} // namespace WebSweep
