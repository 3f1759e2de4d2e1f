// Libraries opened on the first call of one of their functions. Linked, SDL2 and the fifty
// libraries it needs (sound servers, display protocols, D-Bus...) would be loaded and
// relocated at every start, though a program run on its own never opens a window or a sound
// device; so would the sound decoders and the font libraries, for games without sounds or
// text, the GIF decoder and the network library, for programs without GIF images or
// multiplayer, and libepoxy, whose few thousand relocations would be made before a program
// that never draws had run a line. lazy_stubs_x86_64.S makes their entry points from the
// same lists.
#include <cstdint>

#include "lazy_loader.h"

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
constexpr const char* kGifFunctions[] = {
#include "gif_functions.inc"
};
constexpr const char* kEnetFunctions[] = {
#include "enet_functions.inc"
};
constexpr const char* kEpoxyFunctions[] = {
#include "epoxy_functions.inc"
};
}  // namespace

HEARTH_LAZY_LOADER(sdl2, HEARTH_SDL2_SONAME, kSdl2Functions)
HEARTH_LAZY_LOADER(sndfile, HEARTH_SNDFILE_SONAME, kSndfileFunctions)
HEARTH_LAZY_LOADER(freetype, HEARTH_FREETYPE_SONAME, kFreetypeFunctions)
HEARTH_LAZY_LOADER(fontconfig, HEARTH_FONTCONFIG_SONAME, kFontconfigFunctions)
HEARTH_LAZY_LOADER(gif, HEARTH_GIF_SONAME, kGifFunctions)
HEARTH_LAZY_LOADER(enet, HEARTH_ENET_SONAME, kEnetFunctions)
HEARTH_LAZY_LOADER(epoxy, HEARTH_EPOXY_SONAME, kEpoxyFunctions)

extern "C" void hearth_lazy_load_all() noexcept {
  hearth_lazy_load_sdl2();
  hearth_lazy_load_sndfile();
  hearth_lazy_load_freetype();
  hearth_lazy_load_fontconfig();
  hearth_lazy_load_gif();
  hearth_lazy_load_enet();
  hearth_lazy_load_epoxy();
}

// Before SDL is loaded no subsystem has been initialized: nothing to report or shut down.
extern "C" uint32_t hearth_sdl2_was_init_unloaded(uint32_t) { return 0; }
extern "C" void hearth_sdl2_quit_unloaded() {}
