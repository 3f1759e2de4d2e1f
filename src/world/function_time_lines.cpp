/*
 * Registers the built-in functions that let running game code add and delete time lines and edit
 * their moments. A missing time line is skipped silently, except when deleting.
 */
#include "world/function_time_lines.h"

#include <string>

#include "code/builtin.h"
#include "code/error_report.h"
#include "world/action_list.h"
#include "world/time_line.h"

namespace hearth {

namespace {

bool Delete(int32_t index) {
  if (!DeleteTimeLine(index)) {
    ReportRunError("Trying to delete non-existing timeline.", false);
    return false;
  }
  return true;
}

void MomentClear(int32_t index, int32_t step) {
  // A missing time line is ignored; RemoveMoment gets the step as given.
  if (CTimeLine* line = TimeLines().Get(index)) line->RemoveMoment(step);
}

void MomentAdd(int32_t index, int32_t step, const RString& code) {
  CTimeLine* line = TimeLines().Get(index);
  if (!line) return;
  // AddMoment's result picks the moment whose event gets the code action, which is then prepared.
  CEvent* moment = line->MomentEvent(line->AddMoment(step));
  PrepareAction(AddCodeAction(*moment, code.str()));
}

}  // namespace

void RegisterTimeLineResourceFunctions() {
  RegisterFunctions("timeline resources", {
      Builtin("timeline_name", [](int32_t index) { return TimeLines().Name(index); }),
      Builtin("timeline_exists", [](int32_t index) { return TimeLines().Exists(index); }),
      Builtin("timeline_get_name", [](int32_t index) { return TimeLines().Name(index); }),
      Builtin("timeline_add", [] { return AddTimeLine(); }),
      Builtin<&Delete>("timeline_delete"),
      Builtin<&MomentClear>("timeline_moment_clear"),
      Builtin<&MomentAdd>("timeline_moment_add"),
  });
}

}  // namespace hearth
