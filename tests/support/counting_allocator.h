// Replaces the global allocation functions of a test program, to count heap
// allocations and, on request, make one of them fail. Include it from exactly
// one source file of the program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace counting_allocator {

inline std::atomic<long> allocations{0};
// When positive, the allocation that brings it to 0 fails.
inline std::atomic<long> fail_countdown{0};

inline void* allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (fail_countdown.load(std::memory_order_relaxed) > 0 && fail_countdown.fetch_sub(1) == 1)
    throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

inline void* allocate_nothrow(std::size_t size) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace counting_allocator

// The replacements are malloc and free underneath, which GCC cannot see
// through once it inlines a delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  return counting_allocator::allocate(size);
}
void* operator new[](std::size_t size) {
  return counting_allocator::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return counting_allocator::allocate_nothrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return counting_allocator::allocate_nothrow(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
