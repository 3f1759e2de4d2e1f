#pragma once
// CBackground: one image drawn behind or in front of a room and used for tiles, with
// its game-file record; and the process-wide background list.

#include <filesystem>
#include <string>
#include <string_view>

#include "resources/bitmap32.h"
#include "base/resource_list.h"
#include "base/stream.h"

namespace hearth {

inline constexpr int32_t kBackgroundRecordVersion = 543;

class CBackground {
 public:
  CBackground() = default;
  CBackground(const CBackground&) = delete;
  CBackground& operator=(const CBackground&) = delete;
  ~CBackground();

  // The record after the resource name. False on a wrong version.
  bool ReadRecord(CStream& s);
  void WriteRecord(CStream& s) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Transparent() const { return Transparent_; }
  bool SmoothEdges() const { return SmoothEdges_; }
  bool Preload() const { return Preload_; }
  // The image, or nullptr when there is none.
  const CBitmap32* Image() const { return image_.Exists() ? &image_ : nullptr; }
  int Texture() const { return BackgroundTexture_; }

  void Clear();
  void CopyFrom(const CBackground& other);
  // False (background unchanged) when the file is missing or cannot be read.
  bool LoadFromFile(const std::filesystem::path& file, bool transparent, bool smoothEdges, bool preload,
                    bool keepAlpha);
  void CreateFromBitmap(const RawBitmap& bitmap, bool transparent, bool smoothEdges, bool preload, bool useAlpha);
  void CreateColor(int width, int height, uint32_t colour, bool preload);
  void CreateGradient(int width, int height, uint32_t colour1, uint32_t colour2, int kind, bool preload);
  void TakeAlphaFrom(const CBackground& other);
  RawBitmap ToBitmap() const { return image_.ToBitmap24(); }
  // Frees the old texture and makes one from the image.
  void MakeTexture();
  void FreeTexture();

 private:
  int width_ = 0, height_ = 0;
  CBitmap32 image_;
  bool Transparent_ = false;
  bool SmoothEdges_ = false;
  bool Preload_ = false;
  int BackgroundTexture_ = -1;
};

ResourceList<CBackground>& Backgrounds();

bool LoadBackgrounds(CStream& s);
void WriteBackgrounds(CStream& s, const ResourceList<CBackground>& list);
bool PrepareBackgroundTextures();

bool BackgroundExists(int index);
const std::string& BackgroundGetName(int index);
int BackgroundFind(std::string_view name);
CBackground* BackgroundGet(int index);
// With keepAlpha, transparency is forced on and edge smoothing off.
int BackgroundAddFromFile(const std::filesystem::path& file, bool transparent, bool smoothEdges, bool preload,
                          bool keepAlpha);
bool BackgroundReplaceFromFile(int index, const std::filesystem::path& file, bool transparent, bool smoothEdges,
                               bool preload, bool keepAlpha);
bool BackgroundDelete(int index);
int BackgroundDuplicate(int index);
bool BackgroundAssign(int destination, int source);
int BackgroundCreateEmpty();

}  // namespace hearth
