// Counts the heap allocations of the whole program by replacing the global operator new and
// delete (the array forms too). Include it in exactly one file of a test or benchmark binary.
// gAllocs counts while gCounting is on (it is on from the start): reset it, run the code that must
// not allocate, read it.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> gAllocs{0};
inline std::atomic<bool> gCounting{true};

inline void *CountedAlloc(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocs.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void *operator new(std::size_t n) { return CountedAlloc(n); }
void *operator new[](std::size_t n) { return CountedAlloc(n); }
// The counting new takes its memory from malloc, so free is the matching release; GCC cannot see
// that through the replaced operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
