/*
 * Saves an image's colours as a picture file. A name ending in ".png" goes to SaveBitmapPng; any
 * other name is encoded with EncodeBmp and written whole into a truncated file.
 */
#include "graphics/picture_save.h"

#include <fstream>
#include <vector>

#include "base/bmp_codec.h"
#include "graphics/screenshot.h"
#include "resources/bitmap32.h"
#include "system/game_path.h"

namespace hearth {

namespace {

bool NamesPng(const std::string& path) {
  return path.size() >= 4 && SameNameIgnoringCase(std::string_view(path).substr(path.size() - 4), ".png");
}

}  // namespace

bool SaveImageFile(const CBitmap32& image, const std::string& path) {
  if (!image.Exists() || path.empty()) return false;
  const RawBitmap bitmap = image.ToBitmap24();
  // False leaves alpha out of the PNG as well, matching the 24-bit bitmap.
  if (NamesPng(path)) return SaveBitmapPng(path, bitmap, false);
  const std::vector<uint8_t> bytes = EncodeBmp(bitmap);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream state after the write is returned, so a failed write also reports false.
  return static_cast<bool>(out);
}

}  // namespace hearth
