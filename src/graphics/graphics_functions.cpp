/*
 * Registers the display, texture, drawing, sprite-and-background and text function groups, in that
 * order.
 */
#include "graphics/graphics_functions.h"


namespace hearth {

void RegisterGraphicsFunctions() {
  RegisterDisplayFunctions();
  RegisterTextureFunctions();
  RegisterDrawingFunctions();
  RegisterSpriteDrawingFunctions();
  RegisterTextFunctions();
}

}  // namespace hearth
