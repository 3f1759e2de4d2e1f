/*
 * Writes screen pictures to files. SaveBitmapPng repacks pixels into byte order for
 * stb_image_write; SaveRegionPng and SaveScreenBmp grab from the device and write PNG or BMP. Step
 * requests parsed by SetScreenshotRequests are kept in a static multimap keyed by step, so several
 * files may share one step, and SaveRequestedScreenshots looks them up each time it is told a
 * step.
 */
#include "graphics/screenshot.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "graphics/device.h"
#include "base/bmp_codec.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace hearth {

namespace {

std::multimap<int64_t, std::string>& Requests() {
  static std::multimap<int64_t, std::string> requests;
  return requests;
}

}  // namespace

bool SaveBitmapPng(const std::string& path, const RawBitmap& bmp, bool withAlpha) {
  const int channels = withAlpha ? 4 : 3;
  std::vector<uint8_t> bytes(static_cast<size_t>(bmp.width) * bmp.height * channels);
  for (size_t i = 0; i < bmp.pixels.size(); ++i) {
    const uint32_t p = bmp.pixels[i];
    uint8_t* o = bytes.data() + channels * i;
    // Each pixel becomes R, G, B and optionally A bytes in that order: 0x80FF2010 gives FF 20 10
    // 80.
    o[0] = static_cast<uint8_t>(p >> 16);
    o[1] = static_cast<uint8_t>(p >> 8);
    o[2] = static_cast<uint8_t>(p);
    if (withAlpha) o[3] = static_cast<uint8_t>(p >> 24);
  }
  // The row stride is width × channels, since rows are packed without padding; stbi_write_png
  // returns 0 on failure.
  return stbi_write_png(path.c_str(), bmp.width, bmp.height, channels, bytes.data(), bmp.width * channels) != 0;
}

bool SaveRegionPng(const std::string& path) {
  const DeviceState& d = Device();
  const auto bmp = GrabScreen(0, 0, d.DeviceRegionWidth, d.DeviceRegionHeight);
  return bmp && SaveBitmapPng(path, *bmp, false);
}

bool SaveScreenBmp(const std::string& path, int x, int y, int w, int h) {
  auto bmp = GrabScreen(x, y, w, h);
  if (!bmp) return false;
  const std::vector<uint8_t> bytes = EncodeBmp(*bmp);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string SaveNumberedScreenshot() {
  // Numbers start at 100 and rise until a name is free; an existence check that fails with an
  // error counts as free.
  for (int n = 100;; ++n) {
    const std::string name = "screenshot" + std::to_string(n) + ".bmp";
    std::error_code ec;
    if (std::filesystem::exists(name, ec)) continue;
    const DeviceState& d = Device();
    // Only the first free name is tried: if writing it fails, the result is empty with no retry.
    return SaveScreenBmp(name, 0, 0, d.DeviceRegionWidth, d.DeviceRegionHeight) ? name : std::string();
  }
}

void SetScreenshotRequests(const std::vector<std::string>& requests, std::vector<std::string>* bad) {
  // Each call replaces all earlier requests.
  Requests().clear();
  for (const std::string& r : requests) {
    const size_t colon = r.find(':');
    int64_t step = 0;
    // end is the colon, or the string's start when there is none, so from_chars must consume
    // exactly the digits before the colon.
    const char* end = r.data() + (colon == std::string::npos ? 0 : colon);
    const auto [ptr, ec] = std::from_chars(r.data(), end, step);
    // "30:shot.png" gives step 30 and file "shot.png". A missing colon, a non-number, extra
    // characters before the colon, a step below 1, or an empty file name ("0:a.png", "x:a.png",
    // "30:") sends the request to bad.
    if (colon == std::string::npos || ec != std::errc() || ptr != end || step < 1 || colon + 1 >= r.size()) {
      if (bad) bad->push_back(r);
      continue;
    }
    Requests().emplace(step, r.substr(colon + 1));
  }
}

void SaveRequestedScreenshots(int64_t step) {
  auto [first, last] = Requests().equal_range(step);
  for (auto it = first; it != last; ++it) {
    // A failed file is reported on stderr, and the remaining requests for the step are still
    // saved.
    if (!SaveRegionPng(it->second)) std::fprintf(stderr, "hearth: cannot write screenshot %s\n", it->second.c_str());
  }
}

}  // namespace hearth
