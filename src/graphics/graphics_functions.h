#pragma once
// The built-in functions of the display, window, texture and drawing families.

namespace hearth {

void RegisterGraphicsFunctions();
void RegisterDisplayFunctions();
void RegisterTextureFunctions();
void RegisterDrawingFunctions();
void RegisterSpriteDrawingFunctions();
void RegisterTextFunctions();
void RegisterSurfaceFunctions();

}  // namespace hearth
