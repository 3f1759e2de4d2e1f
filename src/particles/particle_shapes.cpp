/*
 * Draws fourteen particle shapes as 64 x 64 grey-level masks and packs them into one shared image:
 * white pixels whose alpha comes from the mask. Level computes each shape's coverage from a
 * pixel's distance and angle to the centre, and the soft shapes use a fixed hash-based value
 * noise. ParticleShapeMask turns that coverage into a byte. MakeParticleShapes fills the pixel
 * buffer in the particle state once, placing each shape at the cell ParticleShapeCell gives.
 * ParticleShapeTexture later uploads that buffer as a texture on the first request.
 */
#include "particles/particle_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/texture.h"
#include "particles/particle_state.h"

namespace hearth {

namespace {

// The middle of a 64-pixel cell lies between pixels 31 and 32, so each shape sits symmetrically on
// the grid.
constexpr double kCentre = 31.5;

// A fixed value noise for the soft shapes: the same pixels on every run, and no draw
// from the game's generator.
double Hash(int x, int y) {
  // Mixes the two lattice coordinates into 32 bits; the low 16 bits of the result, divided by
  // 65535, give a value from 0 to 1.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Blends the hashes of the four lattice corners around (x, y) with smoothstep weights 3f² - 2f³,
// so the noise is continuous across lattice lines; at f = 0.5 the weight is 0.5.
double Noise(double x, double y) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const double fx = x - ix, fy = y - iy;
  const double a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// The three octave weights sum to 1, so the result stays within 0 to 1, as each Noise does.
double Clouds(double x, double y) { return 0.5 * Noise(x / 8, y / 8) + 0.3 * Noise(x / 4, y / 4) + 0.2 * Noise(x / 2, y / 2); }

double Soft(double r, double radius, double edge) { return std::clamp((radius - r) / edge, 0.0, 1.0); }

// Coverage of one pixel, roughly 0 to 1 before clamping; any shape number outside 0-13 is empty.
double Level(int shape, int px, int py) {
  const double dx = px - kCentre, dy = py - kCentre;
  const double r = std::sqrt(dx * dx + dy * dy);
  const double a = std::atan2(dy, dx);
  switch (shape) {
    // Pixels 31 and 32 lie 0.5 from the centre and pass; pixel 30 lies 1.5 away and does not.
    case 0: return std::max(std::fabs(dx), std::fabs(dy)) <= 1.0 ? 1.0 : 0.0;  // pixel: the centre 2 x 2
    case 1: return Soft(r, 30, 1.5);                                             // disk
    case 2: return std::max(std::fabs(dx), std::fabs(dy)) <= 29.5 ? 1.0 : 0.0;   // square
    case 3: return Soft(std::fabs(dy), 2.5, 1.0) * Soft(std::fabs(dx), 31.5, 2.0);  // line, lying flat
    case 4: {                                                                       // star, five points
      // Reach swings between 10 and 31 pixels five times around the circle. Rows grow downward, so
      // a = -pi/2 is straight up, where the cosine is 1 and a point reaches 31.
      const double reach = 10 + 21 * std::pow(0.5 + 0.5 * std::cos(5 * (a + std::numbers::pi / 2)), 3);
      return Soft(r, reach, 2.0);
    }
    case 5: return Soft(std::fabs(r - 28.5), 1.5, 1.0);                               // circle outline
    case 6: return std::exp(-(r - 22) * (r - 22) / 24.0) * Soft(r, 31, 1.0);          // ring
    case 7: return r < 30 ? std::sqrt(1 - (r / 30) * (r / 30)) * Soft(r, 30, 1.0) : 0.0;  // sphere
    case 8: return std::min(1.0, std::exp(-r / 5.0) + 0.35 * std::exp(-r / 14.0)) * Soft(r, 31, 2.0);  // flare
    case 9: {                                                                       // spark: a cross of rays
      const double rays = std::exp(-std::fabs(dx) / 1.2) * Soft(std::fabs(dy), 30, 8) +
                          std::exp(-std::fabs(dy) / 1.2) * Soft(std::fabs(dx), 30, 8);
      return std::min(1.0, rays + std::exp(-r / 3.0));
    }
    case 10: return Soft(r, 30, 12) * (0.55 + 0.45 * Clouds(px, py));              // explosion
    case 11: return Soft(r, 31, 20) * (0.35 + 0.65 * Clouds(px + 100, py));        // cloud
    case 12: return 0.7 * Soft(r, 30, 22) * (0.3 + 0.7 * Clouds(px, py + 100));    // smoke
    case 13: {                                                                      // snow flake, six arms
      // Folds the angle into a ±30° sector around the nearest of the arms set every 60°; off is
      // then the pixel's distance from that arm's axis.
      const double arm = std::fmod(std::fabs(a) + std::numbers::pi / 6, std::numbers::pi / 3) - std::numbers::pi / 6;
      const double off = std::fabs(r * std::sin(arm));
      return std::min(1.0, Soft(off, 2.0, 1.0) * Soft(r, 28, 3) + Soft(r, 5, 2));
    }
    default: return 0.0;
  }
}

}  // namespace

uint8_t ParticleShapeMask(int32_t shape, int x, int y) {
  // Clamped, then rounded to the nearest step: 0.5 gives 127.5, which rounds to 128.
  return static_cast<uint8_t>(std::lround(std::clamp(Level(shape, x, y), 0.0, 1.0) * 255.0));
}

namespace {

// 66 pixels per cell: the 64-pixel shape plus one border pixel on each side.
constexpr int kStride = kShapeSide + 2;  // a transparent pixel around every cell
constexpr int kColumns = 7;  // two rows: a 512 x 256 texture
constexpr int kAtlasWidth = kStride * kColumns;
// Rounds up to whole rows: 14 shapes over 7 columns make 2 rows, so the buffer is 462 x 132
// pixels.
constexpr int kAtlasHeight = kStride * ((kParticleShapeCount + kColumns - 1) / kColumns);

}  // namespace

// Cell origins skip the one-pixel border; shape 9 sits in column 2, row 1, so left = 1 + 132 = 133
// and top = 1 + 66 = 67.
bool ParticleShapeCell(int32_t shape, int& left, int& top) {
  if (shape < 0 || shape >= kParticleShapeCount) return false;
  left = 1 + kStride * (shape % kColumns);
  top = 1 + kStride * (shape / kColumns);
  return true;
}

void MakeParticleShapes() {
  std::vector<uint32_t>& pixels = ParticleWorld().shapePixels;
  // A non-empty buffer means the shapes were already made; only ResetParticles empties it.
  if (!pixels.empty()) return;
  // White colour, alpha from the mask: the particle's colour tints it when drawn.
  pixels.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0x00FFFFFFu);
  for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
    int left = 0, top = 0;
    // The shape is always in range here, so the result is not checked.
    ParticleShapeCell(shape, left, top);
    for (int y = 0; y < kShapeSide; ++y)
      for (int x = 0; x < kShapeSide; ++x)
        pixels[static_cast<size_t>(top + y) * kAtlasWidth + static_cast<size_t>(left + x)] =
            (static_cast<uint32_t>(ParticleShapeMask(shape, x, y)) << 24) | 0xFFFFFFu;
  }
}

int ParticleShapeTexture() {
  ParticleState& s = ParticleWorld();
  // Returns -1 until MakeParticleShapes has filled the pixels.
  if (s.shapePixels.empty()) return -1;
  // Made when first drawn: the shapes may be made before the device is.
  if (!TextureExists(s.shapeTexture)) s.shapeTexture = TextureFromPixels(kAtlasWidth, kAtlasHeight, s.shapePixels.data());
  return s.shapeTexture;
}

}  // namespace hearth
