// Counts heap allocations, for benchmarks that must show none per frame. Include it in exactly
// one file of a benchmark binary: it replaces the global operator new and delete.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocs{0};

// All out of line, so the compiler never pairs an inlined malloc or free with new or delete.
[[gnu::noinline]] void* operator new(size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
