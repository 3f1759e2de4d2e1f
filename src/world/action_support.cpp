/*
 * Changes the instance's sprite, then reports whether that sprite index exists.
 */
#include "world/action_support.h"

#include "resources/sprite_list.h"
#include "world/instance_ops.h"

namespace hearth {

bool SetActionSprite(CInstance& self, int32_t sprite) {
  SetInstanceSpriteChecked(&self, sprite);
  return SpriteExists(sprite);
}

}  // namespace hearth
