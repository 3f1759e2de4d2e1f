/*
 * Holds one sprite's frames as 32-bit images together with its per-frame device textures, bounding
 * box and collision masks, and keeps these derived parts in step with the frames. Every way of
 * filling the frames (game-file record, picture or GIF file, bitmap, another sprite) first sets
 * the frames and flags, then rebuilds the textures, the box and the masks. Frames and
 * FrameTextures stay the same length. Each change first calls the BeforeSpriteChange hook.
 */
#include "resources/sprite.h"

#include <algorithm>

#include "resources/picture_file.h"
#include "resources/texture_maker.h"

namespace hearth {

namespace {

constexpr uint32_t kGifCanvasFill = 0xFF408000u;  // red 64, green 128, blue 0

}  // namespace

// The canvas keeps each sub-image drawn so far, so every frame is a full-size picture and not only
// its changed part.
std::vector<CBitmap32> GifFrames(const AnimatedPicture& gif, bool smooth, bool transparent) {
  // Clamped to at least 1×1 so an animation that declares zero or negative size still yields
  // frames.
  RawBitmap canvas{std::max(1, gif.width), std::max(1, gif.height), {}};
  canvas.pixels.assign(static_cast<size_t>(canvas.width) * canvas.height, kGifCanvasFill);
  std::vector<CBitmap32> frames;
  for (const GifSubImage& sub : gif.frames) {
    for (int y = 0; y < sub.image.height; ++y) {
      const int cy = sub.top + y;
      if (cy < 0 || cy >= canvas.height) continue;
      for (int x = 0; x < sub.image.width; ++x) {
        const int cx = sub.left + x;
        const uint32_t p = sub.image.pixels[static_cast<size_t>(y) * sub.image.width + x];
        // Pixels with zero alpha leave the canvas pixel below them; pixels outside the canvas are
        // dropped.
        if (cx < 0 || cx >= canvas.width || (p >> 24) == 0) continue;
        canvas.pixels[static_cast<size_t>(cy) * canvas.width + cx] = p;
      }
    }
    frames.push_back(CBitmap32::FromBitmap24(canvas, smooth, transparent));
    // With disposal 1 the canvas is carried into the next frame; any other value restarts it from
    // the fill colour.
    if (sub.disposal != 1) std::fill(canvas.pixels.begin(), canvas.pixels.end(), kGifCanvasFill);
  }
  return frames;
}

// Textures are device resources and are not freed with the vector, so they are released
// explicitly.
CSprite::~CSprite() { FreeFrameTextures(); }

// C++ % keeps the sign of the dividend, so negatives are shifted up, e.g. index -1 with 3 frames:
// -1 % 3 = -1, giving 2. Index 7 gives 1.
int CSprite::ReduceFrame(int index) const {
  const int n = FrameCount();
  if (n == 0) return 0;
  const int r = index % n;
  return r < 0 ? r + n : r;
}

const CBitmap32& CSprite::Frame(int index) const {
  // A shared empty image, so callers always get a valid reference even with no frames.
  static const CBitmap32 kNoPixels;
  return Frames.empty() ? kNoPixels : Frames[ReduceFrame(index)];
}

bool CSprite::ReadRecord(CStream& s) {
  Changing();
  // Clear runs before the version check, so a wrong version leaves the sprite empty, not as it
  // was.
  Clear();
  if (s.ReadInteger() != kSpriteRecordVersion) return false;
  width_ = s.ReadInteger();
  height_ = s.ReadInteger();
  // Field order must match WriteRecord exactly; the stored box is used as read and is not
  // recomputed.
  BBox_.left = s.ReadInteger();
  BBox_.right = s.ReadInteger();
  BBox_.bottom = s.ReadInteger();
  BBox_.top = s.ReadInteger();
  Transparent_ = s.ReadBoolean();
  SmoothEdges_ = s.ReadBoolean();
  Preload_ = s.ReadBoolean();
  BBoxMode_ = s.ReadInteger();
  Precise_ = s.ReadBoolean();
  XOrigin_ = s.ReadInteger();
  YOrigin_ = s.ReadInteger();
  const int32_t count = s.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    Frames.push_back(ReadImageRecord(s));
    // Slots start without textures (-1); CreateFrameTextures fills them later.
    FrameTextures.push_back(-1);
  }
  BuildMasks();
  return true;
}

void CSprite::WriteRecord(CStream& s) const {
  s.WriteInteger(kSpriteRecordVersion);
  s.WriteInteger(width_);
  s.WriteInteger(height_);
  s.WriteInteger(BBox_.left);
  s.WriteInteger(BBox_.right);
  s.WriteInteger(BBox_.bottom);
  s.WriteInteger(BBox_.top);
  s.WriteBoolean(Transparent_);
  s.WriteBoolean(SmoothEdges_);
  s.WriteBoolean(Preload_);
  s.WriteInteger(BBoxMode_);
  s.WriteBoolean(Precise_);
  s.WriteInteger(XOrigin_);
  s.WriteInteger(YOrigin_);
  s.WriteInteger(FrameCount());
  for (const CBitmap32& frame : Frames) WriteImageRecord(s, frame);
}

void CSprite::SetBBoxMode(int mode) {
  Changing();
  // Only modes 0, 1 and 2 are accepted; an out-of-range or unchanged mode does nothing.
  if (mode < 0 || mode > 2 || mode == BBoxMode_) return;
  BBoxMode_ = mode;
  ComputeBoundingBox();
}

void CSprite::SetManualBBox(int left, int top, int right, int bottom) {
  Changing();
  // The box is only taken in mode 2; in other modes ComputeBoundingBox owns it.
  if (BBoxMode_ == 2) BBox_ = {left, top, right, bottom};
}

void CSprite::SetPrecise(bool precise) {
  Changing();
  if (precise == Precise_) return;
  Precise_ = precise;
  BuildMasks();
}

void CSprite::ComputeBoundingBox() {
  Changing();
  // Mode 2 keeps the box that was set by hand.
  if (BBoxMode_ == 2) return;
  if (BBoxMode_ == 0 && Transparent_) {
    if (Frames.empty()) {
      BBox_ = {};
      return;
    }
    // Seeded so min and max narrow to the frames' union, e.g. 32×32 frames opaque over columns
    // 4..20 give left 4, right 20.
    BBox_ = {width_ - 1, height_ - 1, 0, 0};
    for (const CBitmap32& frame : Frames) {
      const OpaqueRect r = frame.OpaqueBounds();
      BBox_.left = std::min(BBox_.left, r.left);
      BBox_.top = std::min(BBox_.top, r.top);
      BBox_.right = std::max(BBox_.right, r.right);
      BBox_.bottom = std::max(BBox_.bottom, r.bottom);
    }
    return;
  }
  // Without transparency, or in mode 1, the box covers the whole frame.
  BBox_ = {0, 0, width_ - 1, height_ - 1};
}

void CSprite::BuildMasks() {
  Masks.clear();
  MasksBuilt_ = false;
  // Masks exist only for precise, transparent sprites that have frames; otherwise MaskFor returns
  // nullptr.
  if (!Precise_ || !Transparent_ || Frames.empty()) return;
  const int w = std::max(0, width_), h = std::max(0, height_);
  Masks.reserve(Frames.size());
  for (const CBitmap32& frame : Frames) Masks.emplace_back(frame, w, h);
  MasksBuilt_ = true;
}

void CSprite::CreateFrameTextures() {
  FreeFrameTextures();
  // Earlier entries were already reset to -1 by FreeFrameTextures; resize only adds -1 entries for
  // new frames.
  FrameTextures.resize(Frames.size(), -1);
  for (size_t i = 0; i < Frames.size(); ++i) FrameTextures[i] = MakeTexture(Frames[i], Preload_);
}

void CSprite::FreeFrameTextures() {
  // ReleaseTexture sets each id to -1 but keeps the vector's length.
  for (int& id : FrameTextures) ReleaseTexture(id);
}

int CSprite::FrameTexture(int index) const {
  if (Frames.empty()) return -1;
  const int f = ReduceFrame(index);
  // Guards a frame that has no texture slot, returning -1 as for no texture.
  return f < static_cast<int>(FrameTextures.size()) ? FrameTextures[f] : -1;
}

void CSprite::SetFlags(const SpriteLoadOptions& o) {
  // Loading always resets the box to mode 0 so ComputeBoundingBox derives it from the new frames.
  BBoxMode_ = 0;
  Transparent_ = o.transparent;
  SmoothEdges_ = o.smoothEdges;
  Preload_ = o.preload;
  Precise_ = o.precise;
  XOrigin_ = o.xOrigin;
  YOrigin_ = o.yOrigin;
}

void CSprite::FinishChange() {
  // Textures, box and masks all derive from Frames and the flags, so SetFlags must come first.
  CreateFrameTextures();
  ComputeBoundingBox();
  BuildMasks();
}

bool CSprite::LoadFromFile(const std::filesystem::path& file, const SpriteLoadOptions& o) {
  Changing();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  if (HasGifExtension(file)) {
    auto gif = ReadGifFile(file);
    if (!gif) return false;
    // Clear runs only after the file has been read, so a failed read leaves the sprite unchanged.
    Clear();
    width_ = gif->width;
    height_ = gif->height;
    Frames = GifFrames(*gif, o.smoothEdges, o.transparent);
  } else {
    auto picture = ReadPictureFile(file);
    if (!picture) return false;
    const int n = o.frames > 0 ? o.frames : 1;
    // More frames than the picture has columns would give frames without pixels (and a
    // game's large number would ask for that many at once): the picture cannot be cut so.
    if (n > picture->width) return false;
    Clear();
    // Integer division drops leftover columns, e.g. 100 columns in 3 frames gives 33-wide frames
    // and the last column unused.
    width_ = picture->width / n;
    height_ = picture->height;
    const CBitmap32 whole = CBitmap32::FromPicture(*picture, o.keepAlpha, o.smoothEdges, o.transparent);
    for (int i = 0; i < n; ++i) Frames.push_back(CBitmap32::Part(whole, i * width_, 0, width_, height_));
  }
  SetFlags(o);
  FinishChange();
  return true;
}

void CSprite::CreateFromBitmap(const RawBitmap& bitmap, bool precise, bool transparent, bool smoothEdges,
                               bool preload, int xOrigin, int yOrigin, bool useAlpha) {
  Changing();
  Clear();
  width_ = bitmap.width;
  height_ = bitmap.height;
  Frames.push_back(useAlpha ? CBitmap32::FromBitmap32(bitmap, smoothEdges, transparent)
                            : CBitmap32::FromBitmap24(bitmap, smoothEdges, transparent));
  // Braced in SpriteLoadOptions field order: frames, precise, transparent, smoothEdges, preload,
  // origin, keepAlpha.
  SetFlags({1, precise, transparent, smoothEdges, preload, xOrigin, yOrigin, useAlpha});
  FinishChange();
}

void CSprite::AddFrameFromBitmap(const RawBitmap& bitmap, bool useAlpha) {
  Changing();
  // The first frame of an empty sprite sets the size; later frames are resized to it.
  if (Frames.empty()) {
    width_ = bitmap.width;
    height_ = bitmap.height;
  }
  CBitmap32 frame = useAlpha ? CBitmap32::FromBitmap32(bitmap, SmoothEdges_, Transparent_)
                             : CBitmap32::FromBitmap24(bitmap, SmoothEdges_, Transparent_);
  frame.Resize(width_, height_);
  Frames.push_back(std::move(frame));
  FinishChange();
}

void CSprite::AppendFramesOf(const CSprite& other) {
  Changing();
  if (Frames.empty()) {
    width_ = other.width_;
    height_ = other.height_;
  }
  // push_back into Frames could reallocate the very vector being read when other is this sprite.
  std::vector<CBitmap32> copies = other.Frames;  // other may be this sprite
  for (CBitmap32& frame : copies) {
    frame.Resize(width_, height_);
    Frames.push_back(std::move(frame));
  }
  FinishChange();
}

void CSprite::TakeAlphaFrom(const CSprite& other) {
  if (other.Frames.empty()) return;
  // The other sprite's frames repeat when it has fewer, e.g. 5 frames against 2 take alpha from
  // 0,1,0,1,0. Only the textures are remade; the box and masks stay as they were.
  for (size_t i = 0; i < Frames.size(); ++i) Frames[i].SetAlphaFrom(other.Frames[i % other.Frames.size()]);
  CreateFrameTextures();
}

void CSprite::CopyFrom(const CSprite& other) {
  Changing();
  if (&other == this) return;
  Clear();
  width_ = other.width_;
  height_ = other.height_;
  BBox_ = other.BBox_;
  BBoxMode_ = other.BBoxMode_;
  Transparent_ = other.Transparent_;
  SmoothEdges_ = other.SmoothEdges_;
  Preload_ = other.Preload_;
  Precise_ = other.Precise_;
  XOrigin_ = other.XOrigin_;
  YOrigin_ = other.YOrigin_;
  Frames = other.Frames;
  // This sprite gets textures of its own instead of sharing the other's ids; the box is copied
  // rather than recomputed.
  CreateFrameTextures();
  BuildMasks();
}

void CSprite::Clear() {
  Changing();
  // Textures are released before the ids are dropped so the device frees them.
  FreeFrameTextures();
  FrameTextures.clear();
  Frames.clear();
  BBox_ = {};
  width_ = height_ = 1;
  Transparent_ = true;
  SmoothEdges_ = false;
  Preload_ = true;
  BBoxMode_ = 0;
  Precise_ = true;
  XOrigin_ = YOrigin_ = 0;
  Masks.clear();
  MasksBuilt_ = false;
}

}  // namespace hearth
