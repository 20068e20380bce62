// Counts heap allocations, for benchmarks that must show none per frame. Include it in exactly
// one file of a benchmark binary: it replaces the global operator new and delete, and malloc,
// calloc and realloc for the whole process, so what SDL and the other libraries allocate
// counts too (g_mallocs; g_allocs is operator new alone, which also reaches malloc).
//
// To find where they come from: VESK_MALLOC_TRACE=1 and a benchmark that brackets its
// measured frames with AllocTrace::arm()/disarm() prints, at disarm, each distinct call stack
// that allocated on the measuring thread and how often (symbols as the dynamic linker knows
// them; `addr2line -e LIB OFFSET` for the rest).
#pragma once
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

inline std::atomic<long> g_allocs{0};
inline std::atomic<long> g_mallocs{0};

namespace alloc_trace {
constexpr int kDepth = 14;
constexpr int kStacks = 256;
struct Stack {
  void* frames[kDepth];
  int depth;
  long count;
  size_t bytes;
};
// Fixed storage: the tracer must not allocate from inside malloc.
inline Stack g_stacks[kStacks];
inline int g_used = 0;
inline long g_dropped = 0;
inline bool g_armed = false;
inline thread_local bool t_inside = false;
inline pthread_t g_thread{};

inline void note(size_t n) {
  if (!g_armed || t_inside || !pthread_equal(pthread_self(), g_thread)) return;
  t_inside = true;
  void* f[kDepth + 1];
  int d = backtrace(f, kDepth + 1) - 1;  // leaves out note() itself
  bool found = false;
  for (int i = 0; i < g_used && !found; ++i) {
    Stack& s = g_stacks[i];
    if (s.depth == d && std::memcmp(s.frames, f + 1, sizeof(void*) * d) == 0)
      ++s.count, s.bytes += n, found = true;
  }
  if (!found && g_used < kStacks) {
    Stack& s = g_stacks[g_used++];
    std::memcpy(s.frames, f + 1, sizeof(void*) * d);
    s.depth = d, s.count = 1, s.bytes = n;
  } else if (!found) {
    ++g_dropped;
  }
  t_inside = false;
}
}  // namespace alloc_trace

// Arms the tracer on the calling thread when VESK_MALLOC_TRACE is set.
struct AllocTrace {
  static void arm() {
    if (!std::getenv("VESK_MALLOC_TRACE")) return;
    void* warm[2];
    backtrace(warm, 2);  // the first call loads the unwinder, which allocates
    alloc_trace::g_thread = pthread_self();
    alloc_trace::g_used = 0;
    alloc_trace::g_dropped = 0;
    alloc_trace::g_armed = true;
  }
  static void disarm(const char* what) {
    if (!alloc_trace::g_armed) return;
    alloc_trace::g_armed = false;
    std::fprintf(stderr, "== allocating call stacks in %s (%d, %ld more not kept)\n", what,
                 alloc_trace::g_used, alloc_trace::g_dropped);
    for (int i = 0; i < alloc_trace::g_used; ++i) {
      const alloc_trace::Stack& s = alloc_trace::g_stacks[i];
      std::fprintf(stderr, "-- %ld allocations, %zu bytes\n", s.count, s.bytes);
      std::fflush(stderr);
      backtrace_symbols_fd(s.frames, s.depth, STDERR_FILENO);
    }
  }
};

// glibc's own allocator under the names the C library keeps for it.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" [[gnu::noinline]] void* malloc(size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  alloc_trace::note(n);
  return __libc_malloc(n);
}
extern "C" [[gnu::noinline]] void* calloc(size_t n, size_t size) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  alloc_trace::note(n * size);
  return __libc_calloc(n, size);
}
extern "C" [[gnu::noinline]] void* realloc(void* p, size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  alloc_trace::note(n);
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
