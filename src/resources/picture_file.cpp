/*
 * Turns picture bytes into 0xAARRGGBB bitmaps. Files are read whole into memory; data starting
 * with "BM" goes to DecodeBmp and anything else to stb_image. GIF data goes through giflib record
 * by record into separately placed sub-images, with giflib pulling its input from memory through
 * ReadGifBytes over a MemoryReader cursor. The two file readers turn an allocation failure into
 * nullopt like any other failure.
 */
#include "resources/picture_file.h"

#include <gif_lib.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>

#include "base/bmp_codec.h"

namespace hearth {

namespace {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  // Missing paths and directories fail here; the error-code overload keeps filesystem errors from
  // throwing. An empty file yields an empty vector, not nullopt.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// A cursor over the caller's buffer for giflib's input callback; it does not own the bytes, which
// must outlive the GIF handle.
struct MemoryReader {
  const uint8_t* bytes;
  size_t count;
  size_t pos = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  // Copies at most what is left, so a request past the end gets a short count instead of reading
  // out of bounds; a negative request counts as zero.
  const size_t n = std::min(static_cast<size_t>(std::max(wanted, 0)), reader->count - reader->pos);
  if (n > 0) std::memcpy(out, reader->bytes + reader->pos, n);  // an empty file has no bytes to point at
  reader->pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    // The close error code is discarded, since a deleter cannot act on it.
    DGifCloseFile(gif, &error);
  }
};

uint32_t ColorToPixel(const GifColorType& c) {
  // Palette colours are always opaque; transparency comes only from the transparent index.
  return 0xFF000000u | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
}

}  // namespace

std::optional<RawBitmap> DecodePicture(const uint8_t* bytes, size_t count) {
  // A Windows bitmap is read by its own decoder only, which refuses one whose pixels
  // do not fit in the file.
  if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, count);
  // stb_image takes the length as int, hence the upper bound; empty input fails here.
  if (count == 0 || count > static_cast<size_t>(INT32_MAX)) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> data(
      stbi_load_from_memory(bytes, static_cast<int>(count), &w, &h, &channels, 4), stbi_image_free);
  if (!data || w <= 0 || h <= 0) return std::nullopt;
  RawBitmap out{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  const stbi_uc* p = data.get();
  for (uint32_t& px : out.pixels) {
    // RGBA bytes become 0xAARRGGBB: opaque red, bytes FF 00 00 FF, gives 0xFFFF0000.
    px = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    p += 4;
  }
  return out;
}

// A picture too large for memory is one that cannot be read.
std::optional<RawBitmap> ReadPictureFile(const std::filesystem::path& path) try {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return DecodePicture(bytes->data(), bytes->size());
} catch (const std::bad_alloc&) {
  return std::nullopt;
}

// Read record by record rather than slurped whole, so that a sub-image's rectangle is
// checked against the screen before any of its pixels are allocated.
std::optional<AnimatedPicture> DecodeGif(const uint8_t* bytes, size_t count) {
  MemoryReader reader{bytes, count};
  int error = 0;
  // The unique_ptr closes the handle on every return below.
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, &ReadGifBytes, &error));
  if (!gif) return std::nullopt;
  AnimatedPicture out;
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  if (out.width <= 0 || out.height <= 0) return std::nullopt;
  GraphicsControlBlock gcb{};
  // Until a control block arrives, an image has no transparent index and disposal 0.
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return std::nullopt;
    if (record == TERMINATE_RECORD_TYPE) break;
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return std::nullopt;
      // block[0] is the sub-block's length and its data follows, which is the form
      // DGifExtensionToGCB takes.
      if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &gcb) != GIF_OK) {
        return std::nullopt;
      }
      // The remaining sub-blocks are read off so the next record type is read at the right place.
      while (block) {
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return std::nullopt;
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) return std::nullopt;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return std::nullopt;
    const GifImageDesc& d = gif->Image;
    // The sums are widened to 64 bits so a large Left plus Width cannot overflow int and pass the
    // check.
    if (d.Left < 0 || d.Top < 0 || d.Width <= 0 || d.Height <= 0 ||
        static_cast<int64_t>(d.Left) + d.Width > out.width || static_cast<int64_t>(d.Top) + d.Height > out.height) {
      return std::nullopt;
    }
    // A local colour map takes precedence over the global one; with neither, the image cannot be
    // coloured.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    if (!map) return std::nullopt;
    std::vector<GifPixelType> indices(static_cast<size_t>(d.Width) * d.Height);
    const auto readRow = [&](int y) {
      return DGifGetLine(gif.get(), indices.data() + static_cast<size_t>(y) * d.Width, d.Width) == GIF_OK;
    };
    // Interlaced rows arrive in four passes: every eighth row from 0, every eighth from 4, every
    // fourth from 2, then the odd rows. Each goes to its true row, so a height of 5 is read as
    // rows 0, 4, 2, 1, 3.
    if (d.Interlace) {
      static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < d.Height; y += kStep[pass])
          if (!readRow(y)) return std::nullopt;
    } else {
      for (int y = 0; y < d.Height; ++y)
        if (!readRow(y)) return std::nullopt;
    }
    GifSubImage sub;
    sub.left = d.Left;
    sub.top = d.Top;
    sub.disposal = gcb.DisposalMode;
    sub.image = RawBitmap{d.Width, d.Height, std::vector<uint32_t>(indices.size())};
    for (size_t k = 0; k < indices.size(); ++k) {
      const int index = indices[k];
      // Pixel 0, fully transparent, also stands in for an index beyond the palette, so Colors is
      // never read past its count.
      if (index == gcb.TransparentColor || index >= map->ColorCount) sub.image.pixels[k] = 0;
      else sub.image.pixels[k] = ColorToPixel(map->Colors[index]);
    }
    out.frames.push_back(std::move(sub));
    gcb = GraphicsControlBlock{};  // a control block governs only the image after it
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  }
  // A stream that ends before any image fails.
  if (out.frames.empty()) return std::nullopt;
  return out;
}

std::optional<AnimatedPicture> ReadGifFile(const std::filesystem::path& path) try {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return DecodeGif(bytes->data(), bytes->size());
} catch (const std::bad_alloc&) {
  return std::nullopt;
}

bool HasGifExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // Characters pass through unsigned char as tolower requires; extension() keeps the dot and looks
  // only after the last one, so "a.GIF" matches and "a.gif.bak" does not.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".gif";
}

}  // namespace hearth
