/*
 * Gives the system functions their shared state, resets it, and registers every file-related
 * group. CloseAllGameFiles closes each open binary and text file and returns the search, the INI
 * state and the registry root to their defaults.
 */
#include "system/file_functions.h"

#include "base/game_runtime.h"
#include "system/function_args.h"
#include "system/system_state.h"

namespace hearth {

SystemState& System() {
  return RuntimePart<SystemState>();
}

void CloseAllGameFiles() {
  SystemState& s = System();
  for (auto& slot : s.BinaryFiles) {
    if (slot.file) std::fclose(slot.file);
    slot = BinaryFileSlot{};
  }
  for (auto& slot : s.TextFiles) {
    if (slot.file) std::fclose(slot.file);
    slot = TextFileSlot{};
  }
  s.Search = FileSearch{};
  s.Ini.reset();
  s.RegistryRoot = RegistryHive::CurrentUser;
}

void RegisterFileFunctions() {
  RegisterTextFileFunctions();
  RegisterBinaryFileFunctions();
  RegisterFileSystemFunctions();
  RegisterRegistryFunctions();
  RegisterIniFunctions();
  RegisterProgramFunctions();
}

}  // namespace hearth
