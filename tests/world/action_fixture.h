#pragma once
// Calling action functions as an action does: with the relative flag of the action
// set while the call runs, on an instance of a small world.

#include <string>
#include <vector>

#include "motion_fixture.h"
#include "world/action_list.h"

namespace hearth::test {

class ActionTest : public MotionTest {
 protected:
  // The action function's result, called for self (and other self).
  static RValue Act(CInstance* self, const std::string& function, const std::vector<RValue>& args,
                    bool relative = false) {
    const bool saved = ActionRelative();
    ActionRelative() = relative;
    RValue result = CallRegistered(function, args, self, self);
    ActionRelative() = saved;
    return result;
  }
  // The last error reported, or "" when none was.
  std::string LastReport() const { return reports.empty() ? std::string() : reports.back(); }
};

}  // namespace hearth::test
