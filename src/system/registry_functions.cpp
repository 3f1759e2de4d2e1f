// "registry_*": values under the game's own key, and under any key of a chosen root
// for the "_ext" forms.
#include <string>

#include "code/builtin.h"
#include "base/runner_state.h"
#include "system/function_args.h"
#include "system/registry_store.h"
#include "system/system_state.h"

namespace hearth {

namespace {

// The field of the other kind is left empty or zero; Format writes only the field that matches the
// value's kind.
RegistryValue StringValue(std::string_view text) {
  return RegistryValue{RegistryValue::Kind::String, std::string(text), 0};
}
RegistryValue RealValue(double value) { return RegistryValue{RegistryValue::Kind::Real, {}, value}; }

// A value of the other kind reads as missing, as an unreadable value does.
std::string ReadString(RegistryHive root, std::string_view key, std::string_view name) {
  // E.g. a name holding a real reads here as "", and a string read through ReadReal gives 0.
  const auto value = UserRegistry().Read(root, key, name);
  return value && value->kind == RegistryValue::Kind::String ? value->text : std::string();
}

double ReadReal(RegistryHive root, std::string_view key, std::string_view name) {
  const auto value = UserRegistry().Read(root, key, name);
  return value && value->kind == RegistryValue::Kind::Real ? value->real : 0.0;
}

// Any kind counts, so this can be true where both typed reads give their empty result.
bool Exists(RegistryHive root, std::string_view key, std::string_view name) {
  return UserRegistry().Read(root, key, name).has_value();
}

// 1, 2 and 3 pick those roots; 0, negatives and any other number select the current user's. The
// choice stays in the shared system state and applies to every later _ext call.
void SetRoot(int64_t root) {
  switch (root) {
    case 1: System().RegistryRoot = RegistryHive::LocalMachine; break;
    case 2: System().RegistryRoot = RegistryHive::ClassesRoot; break;
    case 3: System().RegistryRoot = RegistryHive::Users; break;
    default: System().RegistryRoot = RegistryHive::CurrentUser; break;
  }
}

// Only the _ext writes are checked: in secure mode the game's own key is still written, and reads
// are never refused.
bool MayWriteKey(std::string_view key) {
  if (!Runner().SecureMode) return true;
  FileError("In Secure mode you cannot write registry entries in " + std::string(key));
  return false;
}

}  // namespace

void RegisterRegistryFunctions() {
  // The game's own key.
  RegisterFunctions("registry", {
      Builtin("registry_write_string",
              [](std::string_view name, std::string_view text) {
                // The store's result is dropped, so a failed write gives the game no error.
                UserRegistry().Write(RegistryHive::CurrentUser, GameRegistryKey(), name, StringValue(text));
              }),
      Builtin("registry_write_real",
              [](std::string_view name, double value) {
                UserRegistry().Write(RegistryHive::CurrentUser, GameRegistryKey(), name, RealValue(value));
              }),
      Builtin("registry_read_string",
              [](std::string_view name) { return ReadString(RegistryHive::CurrentUser, GameRegistryKey(), name); }),
      Builtin("registry_read_real",
              [](std::string_view name) { return ReadReal(RegistryHive::CurrentUser, GameRegistryKey(), name); }),
      Builtin("registry_exists",
              [](std::string_view name) { return Exists(RegistryHive::CurrentUser, GameRegistryKey(), name); }),
      // Any key of the chosen root.
      Builtin("registry_write_string_ext",
              [](std::string_view key, std::string_view name, std::string_view text) {
                if (MayWriteKey(key)) UserRegistry().Write(System().RegistryRoot, key, name, StringValue(text));
              }),
      Builtin("registry_write_real_ext",
              [](std::string_view key, std::string_view name, double value) {
                if (MayWriteKey(key)) UserRegistry().Write(System().RegistryRoot, key, name, RealValue(value));
              }),
      Builtin("registry_read_string_ext",
              [](std::string_view key, std::string_view name) { return ReadString(System().RegistryRoot, key, name); }),
      Builtin("registry_read_real_ext",
              [](std::string_view key, std::string_view name) { return ReadReal(System().RegistryRoot, key, name); }),
      Builtin("registry_exists_ext",
              [](std::string_view key, std::string_view name) { return Exists(System().RegistryRoot, key, name); }),
      Builtin<&SetRoot>("registry_set_root"),
  });
}

}  // namespace hearth
