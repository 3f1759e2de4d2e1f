#include "code/stack_guard.h"

#include <pthread.h>

#include <cstddef>

namespace hearth::detail {

namespace {
// Room kept free below the limit for handlers, error reporting and sanitizer frames.
constexpr size_t kReserve = size_t{1} << 20;
}  // namespace

__thread uintptr_t stackLimit = 0;

uintptr_t ComputeStackLimit() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 1;
  void* base = nullptr;
  size_t size = 0;
  const bool ok = pthread_attr_getstack(&attr, &base, &size) == 0;
  pthread_attr_destroy(&attr);
  if (!ok || size <= 2 * kReserve) return 1;
  return reinterpret_cast<uintptr_t>(base) + kReserve;
}

}  // namespace hearth::detail
