// Libraries opened on the first call of one of their functions. Linked, SDL2 and the fifty
// libraries it needs (sound servers, display protocols, D-Bus...) would be loaded and
// relocated at every start, though a program run on its own never opens a window or a sound
// device; so would the sound decoders and the font libraries, for games without sounds or
// text. lazy_stubs_x86_64.S defines each function as a jump through a
// slot; the first call lands here, and every slot of that library is filled at once.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>

namespace {

// The run cannot go on without the library: its loader's reason, or every function it
// lacks, is told and the process ends. Exit handlers are not run, for they may call into
// the very library that is missing.
[[noreturn]] void Fail(const std::string& problem) {
  std::fflush(stdout);
  std::fprintf(stderr, "hearth: %s\n", problem.c_str());
  std::fflush(stderr);
  _exit(1);
}

void Load(const char* soname, const char* const* names, void** slots, size_t count) {
  void* const handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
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
    // Another thread may jump through the slot meanwhile: it sees either the resolver,
    // which waits for this load, or the function.
    __atomic_store_n(&slots[i], function, __ATOMIC_RELEASE);
  }
  if (!missing.empty()) Fail(std::string(soname) + " lacks" + missing);
}

}  // namespace

#define HEARTH_LAZY_FUNCTION(name) #name,
#define HEARTH_LAZY_FUNCTION_UNTIL_LOADED(name, stand_in) #name,

// The stubs' slots, in list order, and the function their resolver calls (once per library
// however many threads call in).
#define HEARTH_LAZY_LOADER(lib, soname, names)                                                    \
  extern "C" void* hearth_lazy_slots_##lib[];                                                     \
  extern "C" void hearth_lazy_load_##lib() noexcept {                                             \
    static std::once_flag once;                                                                   \
    std::call_once(once, [] { Load(soname, names, hearth_lazy_slots_##lib, std::size(names)); }); \
  }

namespace {
constexpr const char* kSdl2Functions[] = {
#include "sdl2_functions.inc"
};
constexpr const char* kSndfileFunctions[] = {
#include "sndfile_functions.inc"
};
constexpr const char* kFreetypeFunctions[] = {
#include "freetype_functions.inc"
};
constexpr const char* kFontconfigFunctions[] = {
#include "fontconfig_functions.inc"
};
}  // namespace
HEARTH_LAZY_LOADER(sdl2, HEARTH_SDL2_SONAME, kSdl2Functions)
HEARTH_LAZY_LOADER(sndfile, HEARTH_SNDFILE_SONAME, kSndfileFunctions)
HEARTH_LAZY_LOADER(freetype, HEARTH_FREETYPE_SONAME, kFreetypeFunctions)
HEARTH_LAZY_LOADER(fontconfig, HEARTH_FONTCONFIG_SONAME, kFontconfigFunctions)

// Before SDL is loaded no subsystem has been initialized: nothing to report or shut down.
extern "C" uint32_t hearth_sdl2_was_init_unloaded(uint32_t) { return 0; }
extern "C" void hearth_sdl2_quit_unloaded() {}
