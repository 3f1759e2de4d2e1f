#pragma once
// Compiling and running code recurse along the code tree and through script calls; this
// tells when the machine stack of the running thread is close to its end, so that deep
// recursion ends with an error instead of a crash.

#include <cstdint>

namespace hearth {

namespace detail {
// Lowest usable address of this thread's stack (0 until first asked).
extern __thread uintptr_t stackLimit;
uintptr_t ComputeStackLimit();
}  // namespace detail

// More room than the frames of a few calls can take, sanitizers' included.
inline constexpr uintptr_t kStackCheckMargin = uintptr_t{64} << 10;

// With a margin: whether a check made a few calls deeper might fail.
inline bool StackNearlyExhausted(uintptr_t margin = 0) {
  uintptr_t limit = detail::stackLimit;
  if (limit == 0) limit = detail::stackLimit = detail::ComputeStackLimit();
  // The frame address is the real machine stack even when a sanitizer moves locals.
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < limit + margin;
}

}  // namespace hearth
