/*
 * Keeps one WorldHooks for the whole process, built on first use with every entry empty.
 */
#include "world/world_hooks.h"

namespace hearth {

WorldHooks& Hooks() {
  static WorldHooks hooks;
  return hooks;
}

}  // namespace hearth
