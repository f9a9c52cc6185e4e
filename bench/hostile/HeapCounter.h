#pragma once

#include <cstdint>

// The bytes the process holds on the heap, counted at every allocation and release (this
// program's malloc, free and their kin count the block and pass the call on to glibc's own), with
// a high-water mark: what a run needs at its peak, not only what it keeps afterwards.
namespace HeapCounter {

// Starts a new peak from the bytes held now.
void startPeak();
// The highest count since `startPeak`, less the count then.
std::int64_t peakGrowth();

} // namespace HeapCounter
