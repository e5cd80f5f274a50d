#pragma once
// Counts heap allocations of the whole program, so a benchmark can report how many a
// measured stretch made. Include in exactly one file of a benchmark program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace ish::bench {
inline std::atomic<long long> allocations{0};
}  // namespace ish::bench

// Kept out of line: inlined into the standard containers, GCC takes malloc/free for a mismatch.
__attribute__((noinline)) void* operator new(std::size_t n) {
  ish::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t n) { return operator new(n); }
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
