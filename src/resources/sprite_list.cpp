/*
 * Keeps the process-wide sprite list as a runtime part and wraps it by index: reading and writing
 * its game-file section through the resource-list helpers and CSprite records, making every
 * sprite's textures, and adding, replacing, deleting, duplicating and assigning sprites. New
 * sprites get a generated name built from the list's count before they are added. List-level loads
 * and deletions call the same change hook that sprites call.
 */
#include "resources/sprite_list.h"

#include <memory>

#include "base/game_runtime.h"
#include "base/sections.h"

namespace hearth {

namespace {

// Named after the count before adding, e.g. a list of 5 sprites yields "__newsprite5".
std::string NewName(int index) { return "__newsprite" + std::to_string(index); }

SpriteLoadOptions ForAlpha(SpriteLoadOptions o) {
  if (o.keepAlpha) {
    o.transparent = true;
    o.smoothEdges = false;
  }
  return o;
}

void SpritesChanging() {
  // CSprite::Changing is private, so list operations call the hook directly.
  if (BeforeSpriteChange) BeforeSpriteChange();
}

}  // namespace

ResourceList<CSprite>& Sprites() {
  return RuntimePart<ResourceList<CSprite>>();
}

bool LoadSprites(CStream& s) {
  SpritesChanging();
  return ReadResourceList(s, kSpritesSectionVersion, Sprites(), [](CStream& in) {
    auto sprite = std::make_unique<CSprite>();
    // A record with a wrong version yields a null sprite instead of an empty one.
    if (!sprite->ReadRecord(in)) sprite.reset();
    return sprite;
  });
}

void WriteSprites(CStream& s, const ResourceList<CSprite>& list) {
  WriteResourceList(s, kSpritesSectionVersion, list, [](CStream& out, const CSprite& sprite) { sprite.WriteRecord(out); });
}

bool PrepareSpriteTextures() {
  auto& list = Sprites();
  for (int i = 0; i < list.Count(); ++i) {
    // Empty slots are skipped; the result is always true.
    if (CSprite* sprite = list.Get(i)) sprite->CreateFrameTextures();
  }
  return true;
}

bool SpriteExists(int index) { return Sprites().Exists(index); }
const std::string& SpriteGetName(int index) { return Sprites().Name(index); }
int SpriteFind(std::string_view name) { return Sprites().Find(name); }
CSprite* SpriteGet(int index) { return Sprites().Get(index); }

int SpriteAddFromFile(const std::filesystem::path& file, SpriteLoadOptions options) {
  auto sprite = std::make_unique<CSprite>();
  if (!sprite->LoadFromFile(file, ForAlpha(options))) return -1;
  const int index = Sprites().Count();
  // The index returned by Add is used, not the count computed above.
  return Sprites().Add(NewName(index), std::move(sprite));
}

bool SpriteReplaceFromFile(int index, const std::filesystem::path& file, SpriteLoadOptions options) {
  auto& list = Sprites();
  if (index < 0 || index >= list.Count()) return false;
  auto& slot = list.SlotAt(index);
  // A deleted slot in range gets a fresh sprite; if the load then fails, the slot keeps that empty
  // sprite.
  if (!slot.item) slot.item = std::make_unique<CSprite>();
  return slot.item->LoadFromFile(file, ForAlpha(options));
}

bool SpriteDelete(int index) {
  if (!SpriteExists(index)) return false;
  SpritesChanging();
  Sprites().Delete(index);
  return true;
}

int SpriteDuplicate(int index) {
  if (!SpriteExists(index)) return -1;
  auto copy = std::make_unique<CSprite>();
  copy->CopyFrom(*SpriteGet(index));
  const int newIndex = Sprites().Count();
  return Sprites().Add(NewName(newIndex), std::move(copy));
}

bool SpriteAssign(int destination, int source) {
  auto& list = Sprites();
  // The destination may be an empty slot in range, but the source must exist; assigning a sprite
  // to itself leaves it unchanged through CopyFrom.
  if (destination < 0 || destination >= list.Count() || !SpriteExists(source)) return false;
  auto& slot = list.SlotAt(destination);
  if (!slot.item) slot.item = std::make_unique<CSprite>();
  slot.item->CopyFrom(*list.Get(source));
  return true;
}

int SpriteCreateEmpty() {
  const int index = Sprites().Count();
  return Sprites().Add(NewName(index), std::make_unique<CSprite>());
}

}  // namespace hearth
