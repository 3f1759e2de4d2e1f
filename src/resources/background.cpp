/*
 * A CBackground holds an image, its size and flags, and a texture made from that image. Each
 * method that replaces the image clears the background first, which frees the old texture, and
 * then makes a new texture. The free functions below keep backgrounds in the runtime's
 * ResourceList. They read and write the list's section and add entries named "__newbackground"
 * plus the list count. They also replace or copy backgrounds in place, in slots that may be empty.
 */
#include "resources/background.h"

#include <memory>

#include "base/game_runtime.h"
#include "resources/picture_file.h"
#include "resources/texture_maker.h"
#include "base/sections.h"

namespace hearth {

CBackground::~CBackground() { FreeTexture(); }

bool CBackground::ReadRecord(CStream& s) {
  // Clearing first means a rejected record leaves an empty background.
  Clear();
  if (s.ReadInteger() != kBackgroundRecordVersion) return false;
  width_ = s.ReadInteger();
  height_ = s.ReadInteger();
  Transparent_ = s.ReadBoolean();
  SmoothEdges_ = s.ReadBoolean();
  Preload_ = s.ReadBoolean();
  // No texture is made here; PrepareBackgroundTextures makes them for the whole list after
  // loading.
  if (s.ReadBoolean()) image_ = ReadImageRecord(s);
  return true;
}

// Writes the fields in the order ReadRecord reads them, with a flag ahead of the optional image.
void CBackground::WriteRecord(CStream& s) const {
  s.WriteInteger(kBackgroundRecordVersion);
  s.WriteInteger(width_);
  s.WriteInteger(height_);
  s.WriteBoolean(Transparent_);
  s.WriteBoolean(SmoothEdges_);
  s.WriteBoolean(Preload_);
  s.WriteBoolean(image_.Exists());
  if (image_.Exists()) WriteImageRecord(s, image_);
}

void CBackground::Clear() {
  // The texture is freed before the image it was made from is replaced.
  FreeTexture();
  image_ = CBitmap32();
  width_ = height_ = 0;
  Transparent_ = SmoothEdges_ = Preload_ = false;
}

void CBackground::CopyFrom(const CBackground& other) {
  // Needed because Clear would otherwise wipe the source before it is read.
  if (&other == this) return;
  Clear();
  width_ = other.width_;
  height_ = other.height_;
  Transparent_ = other.Transparent_;
  SmoothEdges_ = other.SmoothEdges_;
  Preload_ = other.Preload_;
  image_ = other.image_;
  // The copy gets a texture of its own, made from the copied image.
  MakeTexture();
}

bool CBackground::LoadFromFile(const std::filesystem::path& file, bool transparent, bool smoothEdges, bool preload,
                               bool keepAlpha) {
  // The file is read before Clear, so a file that cannot be read leaves the background unchanged.
  auto picture = ReadPictureFile(file);
  if (!picture) return false;
  Clear();
  Transparent_ = transparent;
  SmoothEdges_ = smoothEdges;
  Preload_ = preload;
  width_ = picture->width;
  height_ = picture->height;
  image_ = CBitmap32::FromPicture(*picture, keepAlpha, smoothEdges, transparent);
  MakeTexture();
  return true;
}

void CBackground::CreateFromBitmap(const RawBitmap& bitmap, bool transparent, bool smoothEdges, bool preload,
                                   bool useAlpha) {
  Clear();
  Transparent_ = transparent;
  SmoothEdges_ = smoothEdges;
  Preload_ = preload;
  width_ = bitmap.width;
  height_ = bitmap.height;
  image_ = useAlpha ? CBitmap32::FromBitmap32(bitmap, smoothEdges, transparent)
                    : CBitmap32::FromBitmap24(bitmap, smoothEdges, transparent);
  MakeTexture();
}

void CBackground::CreateColor(int width, int height, uint32_t colour, bool preload) {
  Clear();
  Preload_ = preload;
  image_ = CBitmap32::SolidColor(width, height, colour);
  width_ = image_.Width();
  height_ = image_.Height();
  MakeTexture();
}

void CBackground::CreateGradient(int width, int height, uint32_t colour1, uint32_t colour2, int kind, bool preload) {
  Clear();
  Preload_ = preload;
  image_ = CBitmap32::GradientImage(width, height, colour1, colour2, kind);
  width_ = image_.Width();
  height_ = image_.Height();
  MakeTexture();
}

void CBackground::TakeAlphaFrom(const CBackground& other) {
  // Keeps the flags and size; only the image's alpha changes, and then the texture is remade.
  image_.SetAlphaFrom(other.image_);
  MakeTexture();
}

void CBackground::MakeTexture() {
  FreeTexture();
  // Qualified because the member of the same name would otherwise be called.
  BackgroundTexture_ = hearth::MakeTexture(image_, Preload_);
}

void CBackground::FreeTexture() { ReleaseTexture(BackgroundTexture_); }

// The list.

namespace {
// For example, index 3 gives "__newbackground3".
std::string NewName(int index) { return "__newbackground" + std::to_string(index); }
}  // namespace

ResourceList<CBackground>& Backgrounds() {
  return RuntimePart<ResourceList<CBackground>>();
}

bool LoadBackgrounds(CStream& s) {
  return ReadResourceList(s, kBackgroundsSectionVersion, Backgrounds(), [](CStream& in) {
    auto background = std::make_unique<CBackground>();
    // A record that ReadRecord rejects is handed back as null.
    if (!background->ReadRecord(in)) background.reset();
    return background;
  });
}

void WriteBackgrounds(CStream& s, const ResourceList<CBackground>& list) {
  WriteResourceList(s, kBackgroundsSectionVersion, list,
                    [](CStream& out, const CBackground& background) { background.WriteRecord(out); });
}

// Makes a texture for every slot that holds a background and skips empty slots; the result is
// always true.
bool PrepareBackgroundTextures() {
  auto& list = Backgrounds();
  for (int i = 0; i < list.Count(); ++i) {
    if (CBackground* background = list.Get(i)) background->MakeTexture();
  }
  return true;
}

bool BackgroundExists(int index) { return Backgrounds().Exists(index); }
const std::string& BackgroundGetName(int index) { return Backgrounds().Name(index); }
int BackgroundFind(std::string_view name) { return Backgrounds().Find(name); }
CBackground* BackgroundGet(int index) { return Backgrounds().Get(index); }

int BackgroundAddFromFile(const std::filesystem::path& file, bool transparent, bool smoothEdges, bool preload,
                          bool keepAlpha) {
  auto background = std::make_unique<CBackground>();
  // Keeping alpha forces transparent on and smooth edges off, whatever the caller passed.
  if (keepAlpha) transparent = true, smoothEdges = false;
  if (!background->LoadFromFile(file, transparent, smoothEdges, preload, keepAlpha)) return -1;
  // The name uses the count before adding; with 5 entries, the new one is named
  // "__newbackground5".
  const int index = Backgrounds().Count();
  return Backgrounds().Add(NewName(index), std::move(background));
}

bool BackgroundReplaceFromFile(int index, const std::filesystem::path& file, bool transparent, bool smoothEdges,
                               bool preload, bool keepAlpha) {
  auto& list = Backgrounds();
  if (index < 0 || index >= list.Count()) return false;
  auto& slot = list.SlotAt(index);
  // An empty slot in range gets a fresh background. It keeps that background even if loading then
  // fails, while an existing background is left unchanged by a failed load.
  if (!slot.item) slot.item = std::make_unique<CBackground>();
  if (keepAlpha) transparent = true, smoothEdges = false;
  return slot.item->LoadFromFile(file, transparent, smoothEdges, preload, keepAlpha);
}

bool BackgroundDelete(int index) {
  if (!BackgroundExists(index)) return false;
  Backgrounds().Delete(index);
  return true;
}

int BackgroundDuplicate(int index) {
  if (!BackgroundExists(index)) return -1;
  auto copy = std::make_unique<CBackground>();
  // CopyFrom gives the duplicate its own texture, not the original's.
  copy->CopyFrom(*BackgroundGet(index));
  const int newIndex = Backgrounds().Count();
  return Backgrounds().Add(NewName(newIndex), std::move(copy));
}

bool BackgroundAssign(int destination, int source) {
  auto& list = Backgrounds();
  // The destination only needs to be in range and may be an empty slot; the source must hold a
  // background.
  if (destination < 0 || destination >= list.Count() || !BackgroundExists(source)) return false;
  auto& slot = list.SlotAt(destination);
  if (!slot.item) slot.item = std::make_unique<CBackground>();
  // When destination and source are the same, CopyFrom returns without changing anything.
  slot.item->CopyFrom(*list.Get(source));
  return true;
}

int BackgroundCreateEmpty() {
  const int index = Backgrounds().Count();
  // The new entry has no image and no texture until one is loaded or created.
  return Backgrounds().Add(NewName(index), std::make_unique<CBackground>());
}

}  // namespace hearth
