#include "lazy_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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
  // may use its functions without naming it.
  void* const handle = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    const char* reason = dlerror();
    Fail(std::string("cannot load ") + soname + ": " + (reason ? reason : "unknown reason"));
  }
  std::string missing;
  for (size_t i = 0; i < count; ++i) {
    void* const function = dlsym(handle, names[i]);
    if (!function) {
      missing += (missing.empty() ? " " : ", ") + std::string(names[i]);
      continue;
    }
    // Another thread may jump through the slot meanwhile: to the function, or to what the
    // slot held before (the resolver, which waits for this load, or a stand-in).
    __atomic_store_n(&slots[i], function, __ATOMIC_RELEASE);
  }
  if (!missing.empty()) Fail(std::string(soname) + " lacks" + missing);
}

}  // namespace hearth
