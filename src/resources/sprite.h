#pragma once
// CSprite: an animated image of equally sized frames with a common origin, a bounding
// box and, when wanted, a collision mask per frame; its game-file record; and the
// per-pixel collision tests.

#include <filesystem>
#include <vector>

#include "resources/bitmap32.h"
#include "resources/collision_mask.h"
#include "base/stream.h"

namespace hearth {

struct BBoxRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive on all sides
  friend bool operator==(const BBoxRect&, const BBoxRect&) = default;
};

// Where and how a sprite is drawn for a collision test: frame, position in room
// pixels (already rounded by the caller), scales and angle in degrees.
struct SpritePlacement {
  int frame = 0;
  int x = 0, y = 0;
  double xscale = 1, yscale = 1, angle = 0;
};

// The options of loading a sprite from a picture file.
struct SpriteLoadOptions {
  int frames = 1;  // strip pictures are cut into this many frames (ignored for GIF)
  bool precise = true;
  bool transparent = true;
  bool smoothEdges = false;
  bool preload = true;
  int xOrigin = 0, yOrigin = 0;
  bool keepAlpha = false;
};

inline constexpr int32_t kSpriteRecordVersion = 542;

// Called before any sprite is made, changed or deleted (the world keeps what it worked
// out from sprites as they were up to then).
inline void (*BeforeSpriteChange)() = nullptr;

class CSprite {
 public:
  CSprite() { Changing(); }
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;
  ~CSprite();

  // The record after the resource name. False on a wrong version.
  bool ReadRecord(CStream& s);
  void WriteRecord(CStream& s) const;

  int FrameCount() const { return static_cast<int>(Frames.size()); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int XOrigin() const { return XOrigin_; }
  int YOrigin() const { return YOrigin_; }
  void SetOrigin(int x, int y) {
    Changing();
    XOrigin_ = x, YOrigin_ = y;
  }
  bool Transparent() const { return Transparent_; }
  bool SmoothEdges() const { return SmoothEdges_; }
  bool Preload() const { return Preload_; }
  bool Precise() const { return Precise_; }
  bool MasksBuilt() const { return MasksBuilt_; }
  int BBoxMode() const { return BBoxMode_; }
  const BBoxRect& BBox() const { return BBox_; }
  // Frame index (reduced); an image without pixels when there are no frames.
  const CBitmap32& Frame(int index) const;
  // The mask of a frame index (reduced), or nullptr while masks are not built.
  const CollisionMask* MaskFor(int frame) const { return MasksBuilt_ ? &Masks[ReduceFrame(frame)] : nullptr; }
  // i mod frame count, made non-negative; 0 with no frames.
  int ReduceFrame(int index) const;

  void SetBBoxMode(int mode);
  void SetManualBBox(int left, int top, int right, int bottom);
  void SetPrecise(bool precise);

  void ComputeBoundingBox();
  void BuildMasks();
  void CreateFrameTextures();
  void FreeFrameTextures();
  // Texture of frame index (reduced); -1 with no frames.
  int FrameTexture(int index) const;

  // False (sprite unchanged) when the file is missing or cannot be read.
  bool LoadFromFile(const std::filesystem::path& file, const SpriteLoadOptions& options);
  void CreateFromBitmap(const RawBitmap& bitmap, bool precise, bool transparent, bool smoothEdges, bool preload,
                        int xOrigin, int yOrigin, bool useAlpha);
  void AddFrameFromBitmap(const RawBitmap& bitmap, bool useAlpha);
  void AppendFramesOf(const CSprite& other);
  void TakeAlphaFrom(const CSprite& other);
  void CopyFrom(const CSprite& other);
  void Clear();


 private:
  static void Changing() {
    if (BeforeSpriteChange) BeforeSpriteChange();
  }
  void SetFlags(const SpriteLoadOptions& options);
  void FinishChange();

  int BBoxMode_ = 0;
  BBoxRect BBox_;
  int width_ = 1, height_ = 1;
  int XOrigin_ = 0, YOrigin_ = 0;
  bool Precise_ = true;
  std::vector<CollisionMask> Masks;
  bool MasksBuilt_ = false;
  std::vector<CBitmap32> Frames;
  bool Transparent_ = true;
  bool SmoothEdges_ = false;
  bool Preload_ = true;
  std::vector<int> FrameTextures;
};

struct AnimatedPicture;
// The frames of an animated picture: each sub-image drawn at its place over what the
// earlier ones left (by their disposal) on a canvas of the fill colour 0x008040.
std::vector<CBitmap32> GifFrames(const AnimatedPicture& gif, bool smooth, bool transparent);

// The five collision tests. Boxes and positions are in room pixels.
bool CollideSprites(const CSprite& a, const SpritePlacement& pa, const BBoxRect& boxA, const CSprite& b,
                    const SpritePlacement& pb, const BBoxRect& boxB);
bool CollidePoint(const CSprite& s, const SpritePlacement& at, int px, int py);
bool CollideRectangle(const CSprite& s, const SpritePlacement& at, const BBoxRect& box, const BBoxRect& rect);
bool CollideEllipse(const CSprite& s, const SpritePlacement& at, const BBoxRect& box, const BBoxRect& rect);
bool CollideLine(const CSprite& s, const SpritePlacement& at, const BBoxRect& box, int x1, int y1, int x2, int y2);

}  // namespace hearth
