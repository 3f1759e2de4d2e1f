#pragma once
// The process-wide sprite list and its section in the game file.

#include <filesystem>
#include <string>
#include <string_view>

#include "resources/sprite.h"
#include "base/resource_list.h"

namespace hearth {

ResourceList<CSprite>& Sprites();

// The sprites section: frees every sprite, then reads the section.
bool LoadSprites(CStream& s);
void WriteSprites(CStream& s, const ResourceList<CSprite>& list);
// Makes the textures of every sprite (preparing the graphics).
bool PrepareSpriteTextures();

bool SpriteExists(int index);
const std::string& SpriteGetName(int index);
int SpriteFind(std::string_view name);
CSprite* SpriteGet(int index);
// The new index, or -1 (and no new slot) when the file cannot be loaded. With
// keepAlpha, transparency is forced on and edge smoothing off.
int SpriteAddFromFile(const std::filesystem::path& file, SpriteLoadOptions options);
bool SpriteReplaceFromFile(int index, const std::filesystem::path& file, SpriteLoadOptions options);
bool SpriteDelete(int index);
int SpriteDuplicate(int index);
bool SpriteAssign(int destination, int source);
int SpriteCreateEmpty();

}  // namespace hearth
