/* The entry points of the libraries the runner opens on first use. A function of theirs
   that the runner calls but its list lacks is an undefined reference when linking: its
   line goes in NAME_functions.inc. */

#if defined(__x86_64__) && defined(__ELF__)

#include "lazy_stub_macros.inc"

#define HEARTH_LAZY_CURRENT sdl2
        LAZY_LIBRARY sdl2
#include "sdl2_functions.inc"
#undef HEARTH_LAZY_CURRENT

#define HEARTH_LAZY_CURRENT sndfile
        LAZY_LIBRARY sndfile
#include "sndfile_functions.inc"
#undef HEARTH_LAZY_CURRENT

#define HEARTH_LAZY_CURRENT freetype
        LAZY_LIBRARY freetype
#include "freetype_functions.inc"
#undef HEARTH_LAZY_CURRENT

#define HEARTH_LAZY_CURRENT fontconfig
        LAZY_LIBRARY fontconfig
#include "fontconfig_functions.inc"
#undef HEARTH_LAZY_CURRENT

#define HEARTH_LAZY_CURRENT gif
        LAZY_LIBRARY gif
#include "gif_functions.inc"
#undef HEARTH_LAZY_CURRENT

#define HEARTH_LAZY_CURRENT enet
        LAZY_LIBRARY enet
#include "enet_functions.inc"
#undef HEARTH_LAZY_CURRENT

#define HEARTH_LAZY_CURRENT epoxy
        LAZY_LIBRARY epoxy
#include "epoxy_functions.inc"
#undef HEARTH_LAZY_CURRENT

#endif

        .section .note.GNU-stack, "", @progbits
