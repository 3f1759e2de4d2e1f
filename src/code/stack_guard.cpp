#include "code/stack_guard.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace hearth {

namespace {

// Room kept free below the limit for handlers, error reporting and sanitizer frames.
constexpr size_t kReserve = size_t{1} << 20;

uintptr_t ComputeLimit() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* base = nullptr;
  size_t size = 0;
  const bool ok = pthread_attr_getstack(&attr, &base, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!ok || size <= 2 * kReserve) return 0;
  return reinterpret_cast<uintptr_t>(base) + kReserve;
}

}  // namespace

bool StackNearlyExhausted() {
  thread_local const uintptr_t limit = ComputeLimit();
  // The frame address is the real machine stack even when a sanitizer moves locals.
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < limit;
}

}  // namespace hearth
