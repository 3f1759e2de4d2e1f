#pragma once
// Game colours are 0xBBGGRR (red in the low byte); the device takes 0xAARRGGBB.

#include <algorithm>
#include <cstdint>

#include "code/conversions.h"

namespace hearth {

// Alpha is clamped to 0..1; NaN is transparent.
inline uint32_t ToDeviceColor(int64_t color, double alpha) {
  const uint32_t byte = static_cast<uint32_t>(std::clamp(RoundToInt32(alpha * 255.0), 0, 255));
  const uint32_t c = static_cast<uint32_t>(color) & 0xFFFFFF;
  return (byte << 24) | ((c & 0xFF) << 16) | (c & 0xFF00) | (c >> 16);
}

// Device colour back to a game colour (alpha dropped).
inline int GameColorOf(uint32_t device) {
  return static_cast<int>(((device >> 16) & 0xFF) | (device & 0xFF00) | ((device & 0xFF) << 16));
}

int64_t MakeColorRgb(int64_t r, int64_t g, int64_t b);
int64_t ColorGetRed(int64_t color);
int64_t ColorGetGreen(int64_t color);
int64_t ColorGetBlue(int64_t color);
int64_t MakeColorHsv(int64_t h, int64_t s, int64_t v);
int ColorGetHue(int64_t color);
int ColorGetSaturation(int64_t color);
int ColorGetValue(int64_t color);
int MergeColor(int64_t color1, int64_t color2, double amount);

}  // namespace hearth
