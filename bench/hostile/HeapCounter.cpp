/*
 * Takes over the C allocation functions, passes each call on to glibc's `__libc_` entry points and
 * keeps the total of usable block sizes in `held`. New blocks go through `gained`, which adds them
 * and lifts `peak`; `free` and `realloc` subtract. `startPeak` sets the base from which
 * `peakGrowth` measures.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* block);
}

namespace {

// Constant-initialised: allocations come before main and from every thread.
std::atomic<std::int64_t> held{0};
std::atomic<std::int64_t> peak{0};
std::atomic<std::int64_t> base{0};

std::int64_t sizeOf(void* block)
{
    // The usable size can be read from the block itself, so the same figure is added at allocation
    // and taken off at release without storing it.
    return block ? std::int64_t(malloc_usable_size(block)) : 0;
}

void* gained(void* block)
{
    if (!block)
        return block;
    const std::int64_t size = sizeOf(block);
    const std::int64_t now = held.fetch_add(size, std::memory_order_relaxed) + size;
    std::int64_t high = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads `high`, so the loop ends as soon as another thread has stored a
    // peak at least as large as `now`.
    while (now > high && !peak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
    return block;
}

} // namespace

void HeapCounter::startPeak()
{
    const std::int64_t now = held.load();
    base.store(now);
    peak.store(now);
}

std::int64_t HeapCounter::peakGrowth()
{
    return peak.load() - base.load();
}

extern "C" {

void* malloc(size_t size) noexcept
{
    return gained(__libc_malloc(size));
}

void free(void* block) noexcept
{
    // The size has to be read while the block still exists; null counts as 0.
    held.fetch_sub(sizeOf(block), std::memory_order_relaxed);
    __libc_free(block);
}

void* calloc(size_t count, size_t size) noexcept
{
    return gained(__libc_calloc(count, size));
}

void* realloc(void* block, size_t size) noexcept
{
    // Read before the call, because the old block may be gone after it. A block of 104 usable
    // bytes that becomes one of 200 takes 104 off and adds 200.
    const std::int64_t before = sizeOf(block);
    void* moved = __libc_realloc(block, size);
    // A failed realloc leaves the block as it was, except that a size of 0 frees it.
    if (moved || size == 0)
        held.fetch_sub(before, std::memory_order_relaxed);
    return gained(moved);
}

void* reallocarray(void* block, size_t count, size_t size) noexcept
{
    size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}

void* memalign(size_t alignment, size_t size) noexcept
{
    return gained(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    return memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) noexcept
{
    // On a 64-bit build 24 passes the first test, being a multiple of 8, but 24 & 23 is 16, so it
    // is refused as no power of two.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* made = memalign(alignment, size);
    if (!made)
        return ENOMEM;
    *block = made;
    return 0;
}

void* valloc(size_t size) noexcept
{
    return gained(__libc_valloc(size));
}

void* pvalloc(size_t size) noexcept
{
    return gained(__libc_pvalloc(size));
}

} // extern "C"
