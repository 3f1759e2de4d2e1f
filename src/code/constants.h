#pragma once
// The constant table: built-in constants, constants of extension packages and the
// game's own constants. Resource names are looked up first, in a fixed order of
// resource kinds, through the lookups each resource list registers.

#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

enum class ResourceKind { Object, Sprite, Sound, Background, Path, Font, TimeLine, Script, Room, Count };
// Returns the index of the resource with exactly this name, or -1.
using ResourceNameLookup = int (*)(std::string_view name);
// Returns the lookup it replaces.
ResourceNameLookup SetResourceNameLookup(ResourceKind kind, ResourceNameLookup lookup);
ResourceNameLookup GetResourceNameLookup(ResourceKind kind);

struct ConstantEntry {
  std::string name;
  RValue value;
};

void DefineConstant(std::string_view name, RValue value);
// Resource names first (objects, sprites, sounds, backgrounds, paths, fonts, time
// lines, scripts, rooms), then the table from its last entry.
bool FindConstant(std::string_view name, RValue& out);
// Defines the built-in constants once; the table does this itself on first use.
void DefineBuiltinConstants();
// Every entry in the order of definition, built-in constants first.
const std::vector<ConstantEntry>& ConstantTable();
inline constexpr int kBuiltinConstantCount = 288;

// Preparation step: the game's constants from the settings, in order.
bool DefineGameConstants();
// Compiles and evaluates the value text; shows the "is not valid." messages.
bool DefineUserConstant(std::string_view name, std::string_view valueText);

}  // namespace hearth
