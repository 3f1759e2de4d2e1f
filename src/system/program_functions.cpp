// "execute_program" and "execute_shell".
#include <string>

#include "code/function_registry.h"
#include "base/runner_state.h"
#include "system/function_args.h"
#include "system/program_execution.h"

namespace hearth {

namespace {

bool MayExecute(const std::string& program) {
  if (!Runner().SecureMode) return true;
  FileError("In Secure mode you cannot execute program " + program);
  return false;
}

void ExecuteProgramFunction(CInstance*, CInstance*, int, RValue* args, RValue&) {
  const std::string program = TextArg(args[0]);
  if (!MayExecute(program)) return;
  if (!ExecuteProgram(program, args[1].string.view(), BooleanArg(args[2]))) FileError("Cannot execute " + program);
}

void ExecuteShellFunction(CInstance*, CInstance*, int, RValue* args, RValue&) {
  const std::string file = TextArg(args[0]);
  if (!MayExecute(file)) return;
  if (!ExecuteShell(file, args[1].string.view())) FileError("Cannot execute " + file);
}

}  // namespace

void RegisterProgramFunctions() {
  RegisterFunction("execute_program", &ExecuteProgramFunction, 3);
  RegisterFunction("execute_shell", &ExecuteShellFunction, 2);
}

}  // namespace hearth
