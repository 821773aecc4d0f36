#ifndef LANTERN_BENCH_SUPPORT_COUNTINGALLOCATOR_H
#define LANTERN_BENCH_SUPPORT_COUNTINGALLOCATOR_H

// Counts every heap allocation of the process. Include it from the one source file of a
// benchmark binary: it replaces the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

namespace lantern {
namespace bench {

inline std::atomic<long> g_allocations{0};

/** Heap allocations made by the process so far. */
inline long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace bench
}  // namespace lantern

#if defined(__SANITIZE_ADDRESS__)
void* operator new(size_t n)
{
    lantern::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#else
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n)
{
    lantern::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size)
{
    lantern::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n)
{
    lantern::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
}
#endif

#endif
