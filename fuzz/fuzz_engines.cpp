// Runs arbitrary text on the compiled instructions and on the tree walker, each from the
// same fresh state and with the same step budget, and stops on any difference in
// success, error text (with its position), result or the variables left behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "base/game_runtime.h"
#include "code/builtin_variables.h"
#include "code/code.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/function_registry.h"
#include "code/instance_access.h"
#include "code/interpreter.h"
#include "code/scripts.h"
#include "code/variables.h"
#include "base/runner_state.h"
#include "world/instance_lists.h"
#include "runner/assemble.h"
#include "quiet_language.h"

namespace {

using namespace hearth;

bool Setup() {
  PrepareQuietLanguage();
  SetScriptsFromSources(
      {ScriptSource{"down", "if (argument0 > 0 && argument0 < 40) return down(argument0 - 1, argument1); x = argument1"},
       ScriptSource{"twice", "return argument0 + argument0"}});
  CompileScripts();
  return true;
}

void Write(std::ostringstream& out, const RValue& v) {
  if (v.IsReal()) {
    out << v.real;
  } else {
    out << '"' << v.string.view() << '"';
  }
}

void Write(std::ostringstream& out, const CVariableList& vars) {
  for (const RVariable& e : vars.Entries()) {
    out << ' ' << e.id << '=';
    Write(out, e.value);
    for (const auto& row : e.array) {
      out << " [";
      for (const RValue& v : row) Write(out, v);
    }
  }
}

std::string RunOn(CodeEngine engine, const std::string& text, bool expression) {
  RenewGameStartParts();
  for (auto& a : ScriptArguments()) a = RValue();
  InstanceLists& room = RoomInstances();
  room.Clear();
  CInstance* self = room.Add(std::make_unique<CInstance>(100001, 0));
  CInstance* other = room.Add(std::make_unique<CInstance>(100002, 1));
  room.Add(std::make_unique<CInstance>(100003, 1));
  std::ostringstream out;
  out.precision(17);
  CCode code(text, expression);
  if (!code.Compile()) return "compile";
  SetCodeEngine(engine);
  SetExecutionStepLimit(20000);
  RValue result;
  const bool ok = ExecuteCode(self, other, &code, result);
  SetExecutionStepLimit(-1);
  SetCodeEngine(CodeEngine::Instructions);
  // How deep recursion may go depends on each engine's use of the machine stack.
  if (!ok && ErrorText().find("Recursion too deep.") != std::string::npos) return "too deep";
  out << ok << ' ' << (ok ? std::string() : ErrorText()) << ' ';
  Write(out, result);
  for (CInstance* inst : Instances().all()) Write(out, Instances().variables(inst));
  Write(out, GlobalVariables());
  room.Clear();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool expression : {false, true}) {
    const std::string tree = RunOn(CodeEngine::TreeWalker, text, expression);
    const std::string compiled = RunOn(CodeEngine::Instructions, text, expression);
    if (tree == "too deep" || compiled == "too deep") continue;
    if (tree != compiled) {
      std::fprintf(stderr, "engines differ on:\n%s\ntree walker: %s\ninstructions: %s\n", text.c_str(), tree.c_str(),
                   compiled.c_str());
      std::abort();
    }
  }
  return 0;
}
