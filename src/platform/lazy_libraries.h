#pragma once
// SDL2, libsndfile, FreeType, Fontconfig, giflib, ENet and libepoxy are opened on the first
// call of one of their functions (platform/lazy/) where the build allows it. A library about
// to be opened may use their functions without naming them, as it could when they were
// linked: opening them all first keeps that working.

#if HEARTH_LAZY_LIBRARIES
extern "C" void hearth_lazy_load_all() noexcept;
#endif

namespace hearth {

inline void OpenLazyLibrariesNow() {
#if HEARTH_LAZY_LIBRARIES
  hearth_lazy_load_all();
#endif
}

}  // namespace hearth
