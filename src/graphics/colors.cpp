/*
 * Converts game colours packed as 0xBBGGRR to and from RGB or HSV components on a 0..255 scale,
 * and mixes two colours channel by channel. The HSV paths work in doubles between 0 and 1 and
 * truncate back to bytes.
 */
#include "graphics/colors.h"

#include <algorithm>
#include <cmath>

#include "code/conversions.h"

namespace hearth {

// Nothing is masked, so an out-of-range part spills into the next byte: r = 256 adds one to green.
int64_t MakeColorRgb(int64_t r, int64_t g, int64_t b) { return r + 256 * g + 65536 * b; }
int64_t ColorGetRed(int64_t c) { return c % 256; }
int64_t ColorGetGreen(int64_t c) { return (c / 256) % 256; }
int64_t ColorGetBlue(int64_t c) { return (c / 65536) % 256; }

// Only the low byte of each input counts, and hue byte 255 (360 degrees) folds to 0. Example: hue
// 85, sat 255, val 255 gives H = 120, i = 2, f = 0, so r = p = 0, g = 1, b = t = 0, which is 65280
// (pure green).
int64_t MakeColorHsv(int64_t hue, int64_t sat, int64_t val) {
  const double h0 = static_cast<double>(hue & 0xFF) * 360.0 / 255.0;
  const double H = h0 == 360.0 ? 0.0 : h0;
  const double S = static_cast<double>(sat & 0xFF) / 255.0;
  const double V = static_cast<double>(val & 0xFF) / 255.0;
  double r = V, g = V, b = V;
  if (S != 0) {
    const int i = static_cast<int>(std::trunc(H / 60.0));
    const double f = H / 60.0 - i;
    const double p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
    switch (i) {
      case 0: r = V, g = t, b = p; break;
      case 1: r = q, g = V, b = p; break;
      case 2: r = p, g = V, b = t; break;
      case 3: r = p, g = q, b = V; break;
      case 4: r = t, g = p, b = V; break;
      default: r = V, g = p, b = q; break;
    }
  }
  // Truncation, not rounding: 0.999 becomes 254.
  auto byte = [](double x) { return static_cast<int64_t>(std::trunc(x * 255.0)); };
  return byte(r) + 256 * byte(g) + 65536 * byte(b);
}

namespace {

struct Hsv {
  double hue, sat, max;
};

// Hue comes back in degrees and is 0 for greys. For pure blue 0xFF0000, B is the maximum and d =
// 1, so hue = 240, and ColorGetHue gives trunc(240*255/360) = 170.
Hsv ToHsv(int64_t c) {
  const double R = static_cast<double>(c & 0xFF) / 255.0;
  const double G = static_cast<double>((c >> 8) & 0xFF) / 255.0;
  const double B = static_cast<double>((c >> 16) & 0xFF) / 255.0;
  const double mx = std::max({R, G, B}), mn = std::min({R, G, B});
  const double d = mx - mn;
  const double S = mx == 0 ? 0 : d / mx;
  double hue = 0;
  if (S != 0) {
    if (R == mx)
      hue = (G - B) * 60 / d;
    else if (G == mx)
      hue = (B - R) * 60 / d + 120;
    else
      hue = (R - G) * 60 / d + 240;
    if (hue < 0) hue += 360;
  }
  return {hue, S, mx};
}

}  // namespace

int ColorGetHue(int64_t c) { return static_cast<int>(std::trunc(ToHsv(c).hue * 255 / 360)); }
int ColorGetSaturation(int64_t c) { return static_cast<int>(std::trunc(ToHsv(c).sat * 255)); }
int ColorGetValue(int64_t c) { return static_cast<int>(std::trunc(ToHsv(c).max * 255)); }

// amount is not clamped; each mixed channel is rounded and masked to a byte. For example, 0.25 of
// the way from 0 to 200 gives 50.
int MergeColor(int64_t c1, int64_t c2, double amount) {
  int result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double a = static_cast<double>((c1 >> shift) & 0xFF), b = static_cast<double>((c2 >> shift) & 0xFF);
    const int64_t ch = RoundToInt64((1 - amount) * a + amount * b);
    result |= static_cast<int>((ch & 0xFF) << shift);
  }
  return result;
}

}  // namespace hearth
