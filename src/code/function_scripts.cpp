/*
 * Registers the functions that query scripts by index and the one that runs a script with the
 * caller's remaining arguments.
 */
#include "code/function_scripts.h"

#include <algorithm>

#include "code/builtin.h"
#include "code/error_report.h"
#include "code/scripts.h"

namespace hearth {

namespace {

constexpr int kMaxCallArguments = 16;

RValue ScriptExecute(Self self, Other other, Arguments args) {
  // A call without arguments asks for index -1, which goes through the same ScriptExists check.
  const int32_t index = args.empty() ? -1 : RoundToInt32(args[0].real);
  if (!ScriptExists(index)) {
    ReportRunError("Trying to execute non-existing script.", false);
    return {};
  }
  // The first argument is the index, so at most 15 are passed on: with 20 arguments, min(20, 16) -
  // 1 = 15.
  const int passed = std::min(args.size(), kMaxCallArguments) - 1;
  RValue result;
  CallScript(index, self.instance, other.instance, result, args.begin() + 1, passed);
  // An error raised while the script ran is reported from here, and whatever result it produced is
  // still returned.
  if (CodeErrorFlag()) ReportRunError(ErrorText(), false);
  return result;
}

}  // namespace

void RegisterScriptResourceFunctions() {
  RegisterFunctions("script resources", {
      Builtin("script_name", [](int32_t index) { return ScriptName(index); }),
      Builtin("script_exists", [](int32_t index) { return ScriptExists(index); }),
      Builtin("script_get_name", [](int32_t index) { return ScriptName(index); }),
      Builtin("script_get_text", [](int32_t index) { return ScriptText(index).value_or(std::string()); }),
      Builtin<&ScriptExecute>("script_execute"),
  });
}

}  // namespace hearth
