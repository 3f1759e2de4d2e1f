#include "graphics/graphics_functions.h"

#include "graphics/room_drawing.h"

namespace hearth {

void RegisterGraphicsFunctions() {
  RegisterDisplayFunctions();
  RegisterTextureFunctions();
  RegisterDrawingFunctions();
  RegisterSpriteDrawingFunctions();
  RegisterTextFunctions();
  RegisterRoomDrawing();
}

}  // namespace hearth
