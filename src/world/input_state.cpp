#include "world/input_state.h"

namespace hearth {

InputState& Input() {
  static InputState state;
  return state;
}

}  // namespace hearth
