/*
 * Draws one frame of a built-in room transition from the textures of two surfaces. Usually the old
 * picture is drawn whole first and the new one is drawn over it, either in part, offset, scaled
 * and turned, or faded. Positions derive from t and are rounded to whole pixels. Frame bundles the
 * two textures and the region size for the helpers.
 */
#include "graphics/transition_frames.h"

#include <cmath>
#include <numbers>

#include "code/conversions.h"
#include "graphics/draw.h"
#include "graphics/surface.h"
#include "graphics/textured_quads.h"

namespace hearth {

namespace {

constexpr int64_t kWhite = 0xFFFFFF;

int R(double v) { return RoundToInt32(v); }

struct Frame {
  int oldTex, newTex, w, h;

  void Old(double x, double y) const { DrawTextureAt(oldTex, x, y); }
  void New(double x, double y) const { DrawTextureAt(newTex, x, y); }
  void NewPart(double l, double u, double pw, double ph) const {
    // Takes the part at (l, u) of the new picture and draws it at the same place, unscaled and
    // opaque.
    DrawTexturePart(newTex, kWhite, l, u, pw, ph, l, u, 1, 1, 0, 1);
  }

  // Kinds 1-4: the new picture uncovered from an edge.
  void Uncover(int kind, double t) const {
    Old(0, 0);
    switch (kind) {
      // Kind 1 grows from the left, 2 from the right, 3 from the top and 4 from the bottom. For
      // example, kind 2 with w 640 and t 0.25 shows columns 480 to 640.
      case 1: NewPart(0, 0, R(w * t), h); break;
      case 2: {
        const int a = w - R(w * t);
        NewPart(a, 0, R(w * t), h);
        break;
      }
      case 3: NewPart(0, 0, w, R(h * t)); break;
      case 4: {
        const int b = h - R(h * t);
        NewPart(0, b, w, R(h * t));
        break;
      }
      default: break;
    }
  }

  // Kinds 10-13: every second stripe of the new picture first, then the rest
  // uncovered from the same edge.
  void Interlace(int kind, double t, int steps) const {
    // Example: steps 20, w 640 and t 0.3 give n 6 and g 10, so kind 10 shows stripes 32 wide at 0,
    // 64, …, 384. Once n passes g, every stripe is shown and the rest is uncovered by kind minus
    // 9, at fraction (n − g)/g. Kinds 11 and 13 fill their stripes from the far end instead.
    const int n = R(t * steps);
    const int g = steps / 2;
    if (n == steps) {
      New(0, 0);
      return;
    }
    if (n > g && g > 0) {
      Uncover(kind - 9, static_cast<double>(n - g) / g);
    } else {
      Old(0, 0);
    }
    const bool columns = kind == 10 || kind == 11;
    const int side = columns ? w : h;
    const int s = R(static_cast<double>(side) / steps);
    for (int j = 0; j <= g; ++j) {
      const bool shown = (kind == 10 || kind == 12) ? j <= n : j >= g - n;
      if (!shown) continue;
      const int p = R(2.0 * j * side / steps);
      if (columns) {
        NewPart(p, 0, s, h);
      } else {
        NewPart(0, p, w, s);
      }
    }
  }

  // Kinds 18 and 19: the new picture grows from the centre while turning.
  void Spin(double t, double theta) const {
    Old(0, 0);
    const double c = std::cos(theta), sn = std::sin(theta);
    // Places the top-left of the rotated, t-scaled image so that its centre stays at the region's
    // centre.
    const double x = w / 2.0 - t * (w * c + h * sn) / 2.0;
    const double y = h / 2.0 - t * (h * c - w * sn) / 2.0;
    DrawTextureExt(newTex, kWhite, 0, 0, x, y, t, t, theta, 1);
  }
};

}  // namespace

void DrawBuiltInTransition(int kind, double t, int oldPicture, int newPicture, int w, int h, int steps) {
  const Frame f{SurfaceTexture(oldPicture), SurfaceTexture(newPicture), w, h};
  const int dx = R(w * t), dy = R(h * t);
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4: f.Uncover(kind, t); break;
    case 5: {
      const int l = R((w - w * t) * 0.5), u = R((h - h * t) * 0.5);
      f.Old(0, 0);
      f.NewPart(l, u, dx, dy);
      break;
    }
    // The comma operator draws the old picture before the new one, so the new one lands on top.
    case 6: f.Old(0, 0), f.New(dx - w, 0); break;
    case 7: f.Old(0, 0), f.New(w - dx, 0); break;
    case 8: f.Old(0, 0), f.New(0, dy - h); break;
    case 9: f.Old(0, 0), f.New(0, h - dy); break;
    case 10:
    case 11:
    case 12:
    case 13: f.Interlace(kind, t, steps); break;
    case 14: f.Old(dx, 0), f.New(dx - w, 0); break;
    case 15: f.Old(-dx, 0), f.New(w - dx, 0); break;
    case 16: f.Old(0, dy), f.New(0, dy - h); break;
    case 17: f.Old(0, -dy), f.New(0, h - dy); break;
    // The turn grows with the square root of t and completes one whole turn at t = 1; kind 19
    // turns the other way.
    case 18: f.Spin(t, 2 * std::numbers::pi * std::sqrt(t)); break;
    case 19: f.Spin(t, -2 * std::numbers::pi * std::sqrt(t)); break;
    case 20:
      f.Old(0, 0);
      DrawTextureExt(f.newTex, kWhite, 0, 0, 0, 0, 1, 1, 0, t);
      break;
    case 21:
      // Kind 21 passes through black: the old picture fades out over the first half and the new
      // one fades in over the second. At t = 0.5 the old picture is drawn with alpha 0, so only
      // the cleared screen shows.
      ClearScreen(0);
      if (t > 0.5) {
        DrawTextureExt(f.newTex, kWhite, 0, 0, 0, 0, 1, 1, 0, 2 * t - 1);
      } else {
        DrawTextureExt(f.oldTex, kWhite, 0, 0, 0, 0, 1, 1, 0, 1 - 2 * t);
      }
      break;
    default: break;
  }
}

}  // namespace hearth
