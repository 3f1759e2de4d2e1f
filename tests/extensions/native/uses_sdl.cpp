// A native library that calls SDL without naming it, as a game's extension written against
// the runner's own SDL may: it opens only where SDL is loaded already.
#include <cstdint>

namespace {
struct Version {
  uint8_t major, minor, patch;
};
}  // namespace

extern "C" void SDL_GetVersion(Version* version);

extern "C" double sdl_major_version() {
  Version v{};
  SDL_GetVersion(&v);
  return v.major;
}
