#pragma once

#include <source_location>

// A fake's own check failing the running Qt test, at the test's line rather than the fake's, so
// that a tool a test may forget to check cannot pass for it.
namespace TestFailure {

void report(const std::source_location& caller, const char* why);

} // namespace TestFailure
