// Counts heap allocations, for benchmarks that must show none per frame. Include it in exactly
// one file of a benchmark binary: it replaces the global operator new and delete, and malloc,
// calloc and realloc for the whole process, so what SDL and the other libraries allocate
// counts too (g_mallocs; g_allocs is operator new alone, which also reaches malloc).
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocs{0};
inline std::atomic<long> g_mallocs{0};

// glibc's own allocator under the names the C library keeps for it.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" [[gnu::noinline]] void* malloc(size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
extern "C" [[gnu::noinline]] void* calloc(size_t n, size_t size) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
extern "C" [[gnu::noinline]] void* realloc(void* p, size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}

// All out of line, so the compiler never pairs an inlined malloc or free with new or delete.
[[gnu::noinline]] void* operator new(size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
