// "ini_*": one INI file at a time, in the working directory.
#include <unistd.h>

#include <memory>
#include <string>

#include "code/builtin.h"
#include "system/function_args.h"
#include "system/game_path.h"
#include "system/ini_file.h"
#include "system/system_state.h"

namespace hearth {

namespace {

// Reports the given error when no file is open and returns null, so each caller checks the pointer
// before use.
IniFile* OpenIni(const char* missingMessage) {
  IniFile* ini = System().Ini.get();
  if (!ini) FileError(missingMessage);
  return ini;
}
IniFile* ForReading() { return OpenIni("Trying to read from undefined INI file"); }
IniFile* ForWriting() { return OpenIni("Trying to write to undefined INI file"); }
IniFile* ForChanging() { return OpenIni("Trying to change undefined INI file"); }

void IniOpen(std::string_view name) {
  if (HasPathSeparator(name)) return FileError("INI files must be located in the same directory as the program");
  char cwd[4096];
  // The name is joined to the working directory now, so later calls use the same file even if the
  // working directory changes; if getcwd fails, the name stays relative.
  const std::string folder = getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string();
  // Opening replaces any open file, and the new IniFile reads the file at once in its constructor.
  System().Ini = std::make_unique<IniFile>(GamePath(folder + std::string(name)));
}

// The value of the key, or the default when there is none ("" without a file).
RString IniReadString(std::string_view section, std::string_view key, const RString& otherwise) {
  IniFile* ini = ForReading();
  // Without a file the result is "" rather than the default.
  if (!ini) return RString("");
  auto value = ini->Read(section, key);
  return value ? RString(*value) : otherwise;
}

double IniReadReal(std::string_view section, std::string_view key, double otherwise) {
  IniFile* ini = ForReading();
  // Likewise the result is 0 rather than the default.
  if (!ini) return 0;
  auto value = ini->Read(section, key);
  // The default passes through FormatIniReal and back, so it is rounded to 15 significant digits
  // like a stored value; e.g. 1/3 comes back as 0.333333333333333.
  return ParseIniReal(value ? *value : FormatIniReal(otherwise));
}

}  // namespace

void RegisterIniFunctions() {
  RegisterFunctions("ini", {
      Builtin<&IniOpen>("ini_open"),
      Builtin("ini_close", [] { System().Ini.reset(); }),
      Builtin<&IniReadString>("ini_read_string"),
      Builtin<&IniReadReal>("ini_read_real"),
      Builtin("ini_write_string",
              [](std::string_view section, std::string_view key, std::string_view value) {
                // Write's result is dropped: a failed save keeps the change in memory only, and
                // the game gets no error.
                if (IniFile* ini = ForWriting()) ini->Write(section, key, value);
              }),
      Builtin("ini_write_real",
              [](std::string_view section, std::string_view key, double value) {
                if (IniFile* ini = ForWriting()) ini->Write(section, key, FormatIniReal(value));
              }),
      Builtin("ini_key_exists",
              [](std::string_view section, std::string_view key) {
                IniFile* ini = ForReading();
                // Without a file this reports an error and gives false.
                return ini && ini->KeyExists(section, key);
              }),
      Builtin("ini_section_exists",
              [](std::string_view section) {
                IniFile* ini = ForReading();
                return ini && ini->SectionExists(section);
              }),
      Builtin("ini_key_delete",
              [](std::string_view section, std::string_view key) {
                if (IniFile* ini = ForChanging()) ini->DeleteKey(section, key);
              }),
      Builtin("ini_section_delete",
              [](std::string_view section) {
                if (IniFile* ini = ForChanging()) ini->DeleteSection(section);
              }),
  });
}

}  // namespace hearth
