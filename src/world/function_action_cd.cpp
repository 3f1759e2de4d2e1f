// CD audio actions: each is the CD function of the same word.
#include "code/builtin.h"
#include "world/function_action_families.h"
#include "world/named_function.h"

namespace hearth {

namespace {

// Each holder names the CD function that one action forwards to, and is called with the action's
// self and other instances.
NamedFunction cdPlay("cd_play");
NamedFunction cdStop("cd_stop");
NamedFunction cdPause("cd_pause");
NamedFunction cdResume("cd_resume");
NamedFunction cdPresent("cd_present");
NamedFunction cdPlaying("cd_playing");

}  // namespace

// Registers the CD actions in the "action" group. Presence and playing reduce the called
// function's real result to a bool through IsTrue.
void RegisterActionCdFunctions() {
  RegisterFunctions("action", {
      Builtin("action_cd_play",
              [](Self self, Other other, double first, double last) {
                // The two arguments are passed on together, in order, as the arguments of the
                // call.
                cdPlay(self.instance, other.instance, {first, last});
              }),
      Builtin("action_cd_stop", [](Self self, Other other) { cdStop(self.instance, other.instance); }),
      Builtin("action_cd_pause", [](Self self, Other other) { cdPause(self.instance, other.instance); }),
      Builtin("action_cd_resume", [](Self self, Other other) { cdResume(self.instance, other.instance); }),
      Builtin("action_cd_present",
              [](Self self, Other other) { return IsTrue(cdPresent(self.instance, other.instance).real); }),
      Builtin("action_cd_playing",
              [](Self self, Other other) { return IsTrue(cdPlaying(self.instance, other.instance).real); }),
  });
}

}  // namespace hearth
