#include "lazy_loader.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/shared_library.h"

namespace hearth {
namespace {

// Exit handlers are not run: they may call into the very library that is missing.
[[noreturn]] void Fail(const std::string& problem) {
  std::fflush(stdout);
  std::fprintf(stderr, "hearth: %s\n", problem.c_str());
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

void LoadLazyLibrary(const char* soname, const char* const* names, void** slots, size_t count) {
  // Global, as a linked library's are: a library opened later (a game's native extension)
  // may use its functions without naming it. The library stays loaded.
  SharedLibrary library(soname, true);
  if (!library.Opened()) Fail(std::string("cannot load ") + soname + ": " + library.Problem());
  for (size_t i = 0; i < count; ++i) {
    // Another thread may jump through the slot meanwhile: to the function, or to what the
    // slot held before (the resolver, which waits for this load, or a stand-in).
    const bool pointer = names[i][0] == '*';
    void* const symbol = library.Symbol(names[i] + (pointer ? 1 : 0));
    if (!symbol) continue;
    // The library's own variable, found through its handle: ours bears the same name.
    void* const function = pointer ? *static_cast<void* const*>(symbol) : symbol;
    __atomic_store_n(&slots[i], function, __ATOMIC_RELEASE);
  }
  if (!library.Complete()) Fail(library.Problem());
}

}  // namespace hearth
