// Compiles arbitrary text as a program and as an expression and runs it for one
// instance with a step budget: nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "code/builtin_variables.h"
#include "code/code.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/interpreter.h"
#include "code/scripts.h"
#include "code/variables.h"
#include "base/runner_state.h"
#include "world/instance_lists.h"
#include "runner/assemble.h"
#include "quiet_language.h"

namespace {

using namespace hearth;

// Only the language's own functions: others would touch files, windows or sound.
bool Setup() {
  PrepareQuietLanguage();
  // A script that runs its first argument as code, so recursion and nesting are
  // reachable from the fuzzed text.
  SetScriptsFromSources({ScriptSource{"self_call", "if (argument0 > 0) return self_call(argument0 - 1); return 0"},
                         ScriptSource{"twice", "return argument0 + argument0"}});
  CompileScripts();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  InstanceLists& room = RoomInstances();
  room.Clear();
  CInstance* self = room.Add(std::make_unique<CInstance>(100001, 0));
  room.Add(std::make_unique<CInstance>(100002, 0));
  for (bool expression : {false, true}) {
    CCode code(text, expression);
    if (!code.Compile()) continue;
    SetExecutionStepLimit(20000);
    RValue result;
    ExecuteCode(self, self, &code, result);
    SetExecutionStepLimit(-1);
  }
  room.Clear();
  GlobalVariables().Clear();
  return 0;
}
