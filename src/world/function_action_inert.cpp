// Actions that older games still carry and that have no effect any more: they take
// their arguments and leave the result at 0, so that such games load and run.
#include "code/builtin.h"
#include "world/function_action_families.h"

namespace hearth {

void RegisterActionInertFunctions() {
  RegisterFunctions("action", {
      Builtin("action_path_old", [](const RValue&, const RValue&, const RValue&) {}),
      Builtin("action_draw_font", [](const RValue&) {}),
      Builtin("action_draw_font_old",
              [](const RValue&, const RValue&, const RValue&, const RValue&, const RValue&, const RValue&) {}),
      Builtin("action_fill_color", [](const RValue&) {}),
      Builtin("action_line_color", [](const RValue&) {}),
      Builtin("action_highscore", [] {}),
  });
}

}  // namespace hearth
