/*
 * Finds a system font file for a name and style through fontconfig, and converts point sizes to
 * the pixel sizes the ImGui atlas is given.
 */
#include "dialogs/dialog_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <memory>

namespace hearth {

std::string MatchFontFile(const std::string& name, bool bold, bool italic) {
  // FcInit does nothing once the default configuration is loaded, so calling it on each lookup is
  // cheap.
  FcInit();
  std::unique_ptr<FcPattern, void (*)(FcPattern*)> pattern(FcPatternCreate(), FcPatternDestroy);
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Only outline fonts: the atlas reads TrueType and OpenType files.
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // The configuration's substitutions and the default values are filled in before matching, as
  // FcFontMatch expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, void (*)(FcPattern*)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                          FcPatternDestroy);
  FcChar8* file = nullptr;
  // The file name belongs to the match pattern; it is copied into the returned string before
  // `match` destroys that pattern.
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  return reinterpret_cast<const char*>(file);
}

// 9 points gives 9 × 96 / 72 = 12 pixels; 3 points gives 4, which is raised to the 6-pixel
// minimum.
float FontPixels(int points) { return std::max(6.0f, std::round(static_cast<float>(points) * 96.0f / 72.0f)); }

}  // namespace hearth
