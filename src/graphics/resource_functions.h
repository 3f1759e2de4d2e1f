#pragma once
// The built-in functions through which a game inspects and changes its sprites,
// backgrounds and fonts while it runs.

namespace hearth {

void RegisterSpriteResourceFunctions();
void RegisterBackgroundResourceFunctions();
void RegisterFontResourceFunctions();

}  // namespace hearth
