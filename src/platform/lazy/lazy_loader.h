#pragma once
// Loading a library on the first call of one of its functions. lazy_stub_macros.inc makes
// the functions' entry points and slots; this side looks the functions up by name. A list
// of HEARTH_LAZY_FUNCTION lines included between braces gives the names:
//
//   constexpr const char* kNames[] = {
//   #include "name_functions.inc"
//   };
//   HEARTH_LAZY_LOADER(name, "libname.so.1", kNames)

#include <cstddef>
#include <iterator>
#include <mutex>

namespace hearth {

// Opens `soname` and points slots[i] at its function names[i], or, for a name written
// "*name", at the function its variable `name` points to. A library that does not open or
// lacks one of them ends the process with the reason: the call that needed it cannot be
// answered otherwise.
void LoadLazyLibrary(const char* soname, const char* const* names, void** slots, size_t count);

}  // namespace hearth

#define HEARTH_LAZY_FUNCTION(name) #name,
#define HEARTH_LAZY_FUNCTION_UNTIL_LOADED(name, stand_in) #name,
#define HEARTH_LAZY_POINTER(name) "*" #name,

// The slots of library `lib`, in list order, and the function its resolver calls: one load
// however many threads call in at once.
#define HEARTH_LAZY_LOADER(lib, soname, names)                                                                       \
  extern "C" void* hearth_lazy_slots_##lib[];                                                                        \
  extern "C" void hearth_lazy_load_##lib() noexcept {                                                                \
    static std::once_flag once;                                                                                      \
    std::call_once(once, [] { hearth::LoadLazyLibrary(soname, names, hearth_lazy_slots_##lib, std::size(names)); }); \
  }
