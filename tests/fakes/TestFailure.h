#pragma once

// Where a test called a fake's check from, as a default argument `CallerLine::here()` gives it.
// It stands in for std::source_location, which clang 14, the sanitizer build's compiler, lacks
// with this standard library; the builtins behind it are in both compilers.
struct CallerLine {
    const char* file;
    int line;

    static CallerLine here(const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        return {file, line};
    }
};

// A fake's own check failing the running Qt test, at the test's line rather than the fake's, so
// that a tool a test may forget to check cannot pass for it.
namespace TestFailure {

void report(const CallerLine& caller, const char* why);

} // namespace TestFailure
