// "registry_*": values under the game's own key, and under any key of a chosen root
// for the "_ext" forms.
#include <string>

#include "code/function_registry.h"
#include "base/runner_state.h"
#include "system/function_args.h"
#include "system/registry_store.h"
#include "system/system_state.h"

namespace hearth {

namespace {

RegistryValue StringValue(const RValue& v) { return RegistryValue{RegistryValue::Kind::String, TextArg(v), 0}; }
RegistryValue RealValue(const RValue& v) { return RegistryValue{RegistryValue::Kind::Real, {}, v.real}; }

// A value of the other kind reads as missing, as an unreadable value does.
void ReadString(RegistryHive root, std::string_view key, std::string_view name, RValue& result) {
  const auto value = UserRegistry().Read(root, key, name);
  result = RValue(value && value->kind == RegistryValue::Kind::String ? value->text : std::string());
}

void ReadReal(RegistryHive root, std::string_view key, std::string_view name, RValue& result) {
  const auto value = UserRegistry().Read(root, key, name);
  result = value && value->kind == RegistryValue::Kind::Real ? value->real : 0.0;
}

// ---- the game's own key ----

void RegistryWriteString(CInstance*, CInstance*, int, RValue* args, RValue&) {
  UserRegistry().Write(RegistryHive::CurrentUser, GameRegistryKey(), args[0].string.view(), StringValue(args[1]));
}

void RegistryWriteReal(CInstance*, CInstance*, int, RValue* args, RValue&) {
  UserRegistry().Write(RegistryHive::CurrentUser, GameRegistryKey(), args[0].string.view(), RealValue(args[1]));
}

void RegistryReadString(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  ReadString(RegistryHive::CurrentUser, GameRegistryKey(), args[0].string.view(), result);
}

void RegistryReadReal(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  ReadReal(RegistryHive::CurrentUser, GameRegistryKey(), args[0].string.view(), result);
}

void RegistryExists(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = UserRegistry().Read(RegistryHive::CurrentUser, GameRegistryKey(), args[0].string.view()) ? 1.0 : 0.0;
}

// ---- any key ----

void RegistrySetRoot(CInstance*, CInstance*, int, RValue* args, RValue&) {
  switch (IntegerArg(args[0])) {
    case 1: System().RegistryRoot = RegistryHive::LocalMachine; break;
    case 2: System().RegistryRoot = RegistryHive::ClassesRoot; break;
    case 3: System().RegistryRoot = RegistryHive::Users; break;
    default: System().RegistryRoot = RegistryHive::CurrentUser; break;
  }
}

bool MayWriteKey(const RValue& key) {
  if (!Runner().SecureMode) return true;
  FileError("In Secure mode you cannot write registry entries in " + TextArg(key));
  return false;
}

void RegistryWriteStringExt(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (MayWriteKey(args[0])) {
    UserRegistry().Write(System().RegistryRoot, args[0].string.view(), args[1].string.view(), StringValue(args[2]));
  }
}

void RegistryWriteRealExt(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (MayWriteKey(args[0])) {
    UserRegistry().Write(System().RegistryRoot, args[0].string.view(), args[1].string.view(), RealValue(args[2]));
  }
}

void RegistryReadStringExt(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  ReadString(System().RegistryRoot, args[0].string.view(), args[1].string.view(), result);
}

void RegistryReadRealExt(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  ReadReal(System().RegistryRoot, args[0].string.view(), args[1].string.view(), result);
}

void RegistryExistsExt(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = UserRegistry().Read(System().RegistryRoot, args[0].string.view(), args[1].string.view()) ? 1.0 : 0.0;
}

}  // namespace

void RegisterRegistryFunctions() {
  RegisterFunction("registry_write_string", &RegistryWriteString, 2);
  RegisterFunction("registry_write_real", &RegistryWriteReal, 2);
  RegisterFunction("registry_read_string", &RegistryReadString, 1);
  RegisterFunction("registry_read_real", &RegistryReadReal, 1);
  RegisterFunction("registry_exists", &RegistryExists, 1);
  RegisterFunction("registry_write_string_ext", &RegistryWriteStringExt, 3);
  RegisterFunction("registry_write_real_ext", &RegistryWriteRealExt, 3);
  RegisterFunction("registry_read_string_ext", &RegistryReadStringExt, 2);
  RegisterFunction("registry_read_real_ext", &RegistryReadRealExt, 2);
  RegisterFunction("registry_exists_ext", &RegistryExistsExt, 2);
  RegisterFunction("registry_set_root", &RegistrySetRoot, 1);
}

}  // namespace hearth
