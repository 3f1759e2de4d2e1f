// "execute_program" and "execute_shell".
#include <string>

#include "code/builtin.h"
#include "base/runner_state.h"
#include "system/function_args.h"
#include "system/program_execution.h"

namespace hearth {

namespace {

// Outside secure mode any program may run; in secure mode the call is refused with an error naming
// it.
bool MayExecute(std::string_view program) {
  if (!Runner().SecureMode) return true;
  FileError("In Secure mode you cannot execute program " + std::string(program));
  return false;
}

void ExecuteProgramFunction(std::string_view program, std::string_view arguments, bool wait) {
  if (!MayExecute(program)) return;
  // Only a failure to start is reported; the program's exit status is not looked at.
  if (!ExecuteProgram(program, arguments, wait)) FileError("Cannot execute " + std::string(program));
}

void ExecuteShellFunction(std::string_view file, std::string_view arguments) {
  if (!MayExecute(file)) return;
  if (!ExecuteShell(file, arguments)) FileError("Cannot execute " + std::string(file));
}

}  // namespace

void RegisterProgramFunctions() {
  RegisterFunctions("programs", {
      Builtin<&ExecuteProgramFunction>("execute_program"),
      Builtin<&ExecuteShellFunction>("execute_shell"),
  });
}

}  // namespace hearth
