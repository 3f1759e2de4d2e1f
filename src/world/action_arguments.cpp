/*
 * Turns the relative flag into an offset from self's position, and gives the text an action shows
 * for a value.
 */
#include "world/action_arguments.h"

#include "code/function_string.h"
#include "world/action_list.h"
#include "world/instance.h"

namespace hearth {

RelativeOffset OffsetFor(CInstance* self) {
  if (!ActionRelative() || !self) return {};
  return {self->x, self->y};
}

std::string ActionText(const RValue& value) {
  return value.IsString() ? value.string.str() : RealToString(value.real);
}

}  // namespace hearth
