#pragma once
// Compiling and running code recurse along the code tree and through script calls; this
// tells when the machine stack of the running thread is close to its end, so that deep
// recursion ends with an error instead of a crash.

namespace hearth {

bool StackNearlyExhausted();

}  // namespace hearth
