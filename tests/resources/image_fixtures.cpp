/*
 * Builds test pictures in memory and writes them out as BMP or PNG files, or as GIF bytes.
 * PictureFrom maps each character to a fixed colour, row by row. The writers go through the
 * project's BMP encoder, stb_image_write and giflib respectively. MakeGif streams giflib's output
 * into a byte vector through a write callback, then lays out each frame's palette indices,
 * reordering the rows when the frame is interlaced.
 */
#include "image_fixtures.h"

#include <gif_lib.h>
#include <stb_image_write.h>

#include <stdexcept>

#include "base/bmp_codec.h"
#include "test_support.h"

namespace hearth::test {

RawBitmap PictureFrom(const std::vector<std::string>& rows) {
  // Width is taken from the first row; at(0) throws std::out_of_range when rows is empty.
  RawBitmap b{static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()), {}};
  for (const std::string& row : rows) {
    for (char c : row) {
      switch (c) {
        case '.': b.pixels.push_back(kGreen); break;
        case '#': b.pixels.push_back(kRed); break;
        case 'b': b.pixels.push_back(kBlue); break;
        // Any other character, such as ' ', gives 0: black with alpha 0.
        default: b.pixels.push_back(0); break;
      }
    }
  }
  return b;
}

RawBitmap SolidPicture(int width, int height, uint32_t pixel) {
  return RawBitmap{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, pixel)};
}

void WriteBmpFile(const std::filesystem::path& path, const RawBitmap& picture) {
  WriteFile(path, EncodeBmp(picture));
}

void WritePngFile(const std::filesystem::path& path, const RawBitmap& picture) {
  std::vector<uint8_t> rgba;
  for (uint32_t p : picture.pixels) {
    // Splits 0xAARRGGBB into the R, G, B, A byte order that stb_image_write expects, four bytes
    // per pixel and width * 4 per row.
    rgba.insert(rgba.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                             static_cast<uint8_t>(p >> 24)});
  }
  if (!stbi_write_png(path.c_str(), picture.width, picture.height, 4, rgba.data(), picture.width * 4)) {
    throw std::runtime_error("cannot write png");
  }
}

namespace {
// giflib write callback: it appends the bytes to the vector passed as user data and reports all of
// them as written.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}
}  // namespace

std::vector<uint8_t> MakeGif(int width, int height, const std::vector<GifFrameDesc>& frames) {
  std::vector<uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, &AppendBytes, &error);
  if (!gif) throw std::runtime_error("cannot open gif writer");
  // Index 3 is black; the graphic control block below marks it as transparent.
  GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);  // the writer keeps its own copy
  // Asks for GIF89, which the graphic control extensions need.
  EGifSetGifVersion(gif, true);
  // Colour resolution 8 and background index 0, with the four-colour map as the global palette.
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  for (const GifFrameDesc& f : frames) {
    // Disposal comes from the frame, with no user input, zero delay and transparent index 3.
    GraphicsControlBlock gcb{f.disposal, false, 0, 3};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr) == GIF_OK;
    std::vector<GifPixelType> bits;
    if (f.interlaced) {  // rows go out in the four passes of interlaced order
      // Interlace passes: every 8th row from 0, every 8th from 4, every 4th from 2, then every 2nd
      // from 1.
      for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < f.height; y += step)
          bits.insert(bits.end(), f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
    } else {
      bits.assign(f.indices.begin(), f.indices.end());
    }
    // The whole frame goes out in one EGifPutLine call.
    ok = ok && EGifPutLine(gif, bits.data(), static_cast<int>(bits.size())) == GIF_OK;
  }
  // The file is closed even after an earlier failure, so giflib's handle is released before the
  // exception is thrown.
  if (EGifCloseFile(gif, &error) != GIF_OK || !ok) throw std::runtime_error("cannot write gif");
  return out;
}

}  // namespace hearth::test
