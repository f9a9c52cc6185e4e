#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "HostileCase.h"

// A family of hostile input: its name and how its case is made, in the family's own process.
struct Family {
    QString name;
    std::function<std::unique_ptr<HostileCase>()> make;
};

// A family whose case is made from `args` in the family's own process.
template <class Case, class... Args>
Family family(const QString& name, Args... args)
{
    return {name, [args...] { return std::make_unique<Case>(args...); }};
}

namespace FamilyBench {

// The family's own process: measures it and writes each result as a line as soon as it is known.
int measure(const Family& family);
// Runs each family in a process of its own and prints a row of figures for each, with a table
// head; returns how many missed a target.
int run(const std::vector<Family>& families);

} // namespace FamilyBench
