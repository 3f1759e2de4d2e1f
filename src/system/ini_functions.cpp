// "ini_*": one INI file at a time, in the working directory.
#include <unistd.h>

#include <memory>
#include <string>

#include "code/function_registry.h"
#include "system/function_args.h"
#include "system/game_path.h"
#include "system/ini_file.h"
#include "system/system_state.h"

namespace hearth {

namespace {

IniFile* OpenIni(const char* missingMessage) {
  IniFile* ini = System().Ini.get();
  if (!ini) FileError(missingMessage);
  return ini;
}
IniFile* ForReading() { return OpenIni("Trying to read from undefined INI file"); }
IniFile* ForWriting() { return OpenIni("Trying to write to undefined INI file"); }
IniFile* ForChanging() { return OpenIni("Trying to change undefined INI file"); }

void IniOpen(CInstance*, CInstance*, int, RValue* args, RValue&) {
  const std::string name = TextArg(args[0]);
  if (HasPathSeparator(name)) return FileError("INI files must be located in the same directory as the program");
  char cwd[4096];
  const std::string folder = getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string();
  System().Ini = std::make_unique<IniFile>(GamePath(folder + name));
}

void IniClose(CInstance*, CInstance*, int, RValue*, RValue&) { System().Ini.reset(); }

void IniReadString(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = RValue("");
  IniFile* ini = ForReading();
  if (!ini) return;
  auto value = ini->Read(args[0].string.view(), args[1].string.view());
  result = value ? RValue(*value) : RValue(args[2].string);
}

void IniReadReal(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  IniFile* ini = ForReading();
  if (!ini) return;
  auto value = ini->Read(args[0].string.view(), args[1].string.view());
  result = ParseIniReal(value ? *value : FormatIniReal(args[2].real));
}

void IniWriteString(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (IniFile* ini = ForWriting()) ini->Write(args[0].string.view(), args[1].string.view(), args[2].string.view());
}

void IniWriteReal(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (IniFile* ini = ForWriting()) ini->Write(args[0].string.view(), args[1].string.view(), FormatIniReal(args[2].real));
}

void IniKeyExists(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  if (IniFile* ini = ForReading()) result = ini->KeyExists(args[0].string.view(), args[1].string.view()) ? 1.0 : 0.0;
}

void IniSectionExists(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  if (IniFile* ini = ForReading()) result = ini->SectionExists(args[0].string.view()) ? 1.0 : 0.0;
}

void IniKeyDelete(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (IniFile* ini = ForChanging()) ini->DeleteKey(args[0].string.view(), args[1].string.view());
}

void IniSectionDelete(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (IniFile* ini = ForChanging()) ini->DeleteSection(args[0].string.view());
}

}  // namespace

void RegisterIniFunctions() {
  RegisterFunction("ini_open", &IniOpen, 1);
  RegisterFunction("ini_close", &IniClose, 0);
  RegisterFunction("ini_read_string", &IniReadString, 3);
  RegisterFunction("ini_read_real", &IniReadReal, 3);
  RegisterFunction("ini_write_string", &IniWriteString, 3);
  RegisterFunction("ini_write_real", &IniWriteReal, 3);
  RegisterFunction("ini_key_exists", &IniKeyExists, 2);
  RegisterFunction("ini_section_exists", &IniSectionExists, 1);
  RegisterFunction("ini_key_delete", &IniKeyDelete, 2);
  RegisterFunction("ini_section_delete", &IniSectionDelete, 1);
}

}  // namespace hearth
