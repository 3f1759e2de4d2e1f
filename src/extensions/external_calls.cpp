/*
 * Loads shared libraries, looks up their functions and calls them through libffi for the extension
 * runner. DefineExternal finds and opens a library once per lower-case name, prepares a call
 * interface for one symbol and returns the entry's position in the table as its id. CallExternal
 * uses that id to pass each argument as a double or a string pointer, according to the definition,
 * and turns the return value into an RValue. FreeExternalLibrary and FreeAllExternalLibraries
 * close handles. The first keeps entries with their handles cleared, and the second empties the
 * table.
 */
#include "extensions/external_calls.h"

#include <dlfcn.h>
#include <ffi.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "base/game_runtime.h"
#include "base/runner_state.h"
#include "base/temp_directory.h"
#include "platform/lazy_libraries.h"

namespace hearth {

namespace fs = std::filesystem;

namespace {

struct ExternalFunction {
  std::string library;
  void* handle = nullptr;  // null once the library has been freed
  void* address = nullptr;
  int32_t callType = kCallerCleans;
  int argumentCount = 0;
  std::array<bool, kMaxExternalArguments> argumentIsString{};
  bool resultIsString = false;
  // libffi keeps a pointer to the argument type list: both live with the entry.
  std::array<ffi_type*, kMaxExternalArguments> ffiArguments{};
  ffi_cif cif{};
};

struct ExternalTable {
  // Entries are held by pointer, so each cif's pointer into its own ffiArguments stays valid when
  // the vector grows.
  std::vector<std::unique_ptr<ExternalFunction>> functions;
  // The handle of each library loaded now, by its name in lower case.
  std::unordered_map<std::string, void*> loaded;
};

ExternalTable& Table() {
  return RuntimePart<ExternalTable>();
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

ffi_abi AbiFor(int32_t callType) {
#if defined(__i386__) && !defined(_WIN64)
  if (callType == kCalleeCleans) return FFI_STDCALL;
#endif
  (void)callType;  // one convention on this platform: both names map to it
  return FFI_DEFAULT_ABI;
}

void* LoadLibrary(std::string_view libraryName, const fs::path& firstFolder) {
  std::vector<fs::path> folders;
  // The caller's folder comes before the program, temporary and working folders.
  if (!firstFolder.empty()) folders.push_back(firstFolder);
  for (fs::path& folder : LibraryFolders()) folders.push_back(std::move(folder));
  const fs::path file = FindLibraryFile(libraryName, folders);
  if (file.empty()) return nullptr;
  OpenLazyLibrariesNow();
  // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here rather
  // than at a call.
  return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::vector<fs::path> LibraryFolders() {
  std::vector<fs::path> folders;
  std::error_code ec;
  const std::string& program = Runner().options.programPath;
  if (!program.empty()) {
    const fs::path path(program);
    // A program path that is a folder is used as it stands, and otherwise its parent folder is
    // used.
    folders.push_back(fs::is_directory(path, ec) ? path : path.parent_path());
  }
  if (!TempDirectory().empty()) folders.emplace_back(TempDirectory());
  const fs::path working = fs::current_path(ec);
  if (!ec) folders.push_back(working);
  return folders;
}

fs::path FindLibraryFile(std::string_view libraryName, const std::vector<fs::path>& folders) {
  // Only the last component of the name counts, whichever separator the game used.
  const size_t slash = libraryName.find_last_of("/\\");
  const std::string base(slash == std::string_view::npos ? libraryName : libraryName.substr(slash + 1));
  if (base.empty() || base == "." || base == ".." || base.find('\0') != std::string::npos) return {};
  std::string stem = base;
  // A trailing ".dll" in any case is removed only when something comes before it.
  if (stem.size() > 4 && Lower(stem.substr(stem.size() - 4)) == ".dll") stem.resize(stem.size() - 4);
  // Names written for a system that ignores letter case may differ in case from the
  // file: the lower-case spellings come after the exact ones.
  const std::string lowerStem = Lower(stem);
  std::vector<std::string> names;
  // "Foo.DLL" tries "Foo.so", "libFoo.so", "Foo.DLL", "foo.so" and "libfoo.so", and repeated
  // spellings are tried once.
  for (const std::string& name :
       {stem + ".so", "lib" + stem + ".so", base, lowerStem + ".so", "lib" + lowerStem + ".so"}) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  // Folders form the outer loop, so any name in an earlier folder wins over all names in later
  // ones.
  for (const fs::path& folder : folders) {
    for (const std::string& name : names) {
      std::error_code ec;
      const fs::path candidate = fs::absolute(folder / name, ec);
      if (!ec && fs::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return {};
}

int32_t DefineExternal(std::string_view libraryName, std::string_view functionName, int32_t callType,
                       bool resultIsString, const std::array<bool, kMaxExternalArguments>& argumentIsString,
                       int argumentCount, const fs::path& firstFolder) {
  if (argumentCount < 0 || argumentCount > kMaxExternalArguments) return -1;
  // Above kMaxExternalStringArguments arguments, a definition is accepted only when no argument is
  // a string.
  if (argumentCount > kMaxExternalStringArguments &&
      std::any_of(argumentIsString.begin(), argumentIsString.begin() + argumentCount, [](bool s) { return s; })) {
    return -1;
  }
  ExternalTable& table = Table();
  // Libraries are cached by lower-case name, so "Foo.dll" and "foo.DLL" share one handle. The
  // handle stays loaded even if the symbol lookup below fails.
  const std::string key = Lower(libraryName);
  void* handle = nullptr;
  if (auto it = table.loaded.find(key); it != table.loaded.end()) {
    handle = it->second;
  } else {
    handle = LoadLibrary(libraryName, firstFolder);
    if (!handle) return -1;
    table.loaded.emplace(key, handle);
  }

  auto f = std::make_unique<ExternalFunction>();
  f->library = std::string(libraryName);
  f->handle = handle;
  f->callType = callType;
  f->argumentCount = argumentCount;
  f->resultIsString = resultIsString;
  // Clearing dlerror first keeps a stale error from being read after dlsym.
  dlerror();
  f->address = dlsym(handle, std::string(functionName).c_str());
  if (!f->address || dlerror() != nullptr) return -1;
  for (int i = 0; i < argumentCount; ++i) {
    f->argumentIsString[static_cast<size_t>(i)] = argumentIsString[static_cast<size_t>(i)];
    f->ffiArguments[static_cast<size_t>(i)] = argumentIsString[static_cast<size_t>(i)] ? &ffi_type_pointer
                                                                                        : &ffi_type_double;
  }
  // Strings pass as pointers and everything else as double, for the arguments and for the result.
  if (ffi_prep_cif(&f->cif, AbiFor(callType), static_cast<unsigned>(argumentCount),
                   resultIsString ? &ffi_type_pointer : &ffi_type_double, f->ffiArguments.data()) != FFI_OK) {
    return -1;
  }
  table.functions.push_back(std::move(f));
  // Ids are positions in the table and stay valid until FreeAllExternalLibraries clears it.
  return static_cast<int32_t>(table.functions.size() - 1);
}

void CallExternal(int32_t id, int argumentCount, const RValue* arguments, RValue& result) {
  result = RValue();
  const ExternalTable& table = Table();
  if (id < 0 || static_cast<size_t>(id) >= table.functions.size()) return;
  const ExternalFunction& f = *table.functions[static_cast<size_t>(id)];
  // An unknown id, a different argument count or a freed library leaves the result empty.
  if (argumentCount != f.argumentCount || !f.handle) return;

  // Each argument goes as the kind its definition names, whatever the value holds;
  // strings are copied so that the callee sees a terminated text of its own.
  std::array<double, kMaxExternalArguments> reals{};
  std::array<std::string, kMaxExternalArguments> strings;
  std::array<const char*, kMaxExternalArguments> pointers{};
  std::array<void*, kMaxExternalArguments> values{};
  for (size_t i = 0; i < static_cast<size_t>(argumentCount); ++i) {
    if (f.argumentIsString[i]) {
      strings[i] = arguments[i].string.str();
      pointers[i] = strings[i].c_str();
      // libffi takes the address of each value, so this entry points at the char pointer, which
      // points into the copy held in strings.
      values[i] = &pointers[i];
    } else {
      reals[i] = arguments[i].real;
      values[i] = &reals[i];
    }
  }
  // The ffi_arg member gives the union room for a return value as wide as ffi_arg.
  union {
    double real;
    const char* text;
    ffi_arg raw;
  } returned{};
  ffi_call(const_cast<ffi_cif*>(&f.cif), FFI_FN(f.address), &returned, values.data());
  if (f.resultIsString) {
    // The text belongs to the library: copied before anything else runs.
    result.SetString(RString(returned.text ? std::string_view(returned.text) : std::string_view()));
  } else {
    result.SetReal(returned.real);
  }
}

void FreeExternalLibrary(std::string_view libraryName) {
  ExternalTable& table = Table();
  const std::string key = Lower(libraryName);
  auto it = table.loaded.find(key);
  if (it == table.loaded.end()) return;
  for (auto& f : table.functions)
    if (f->handle == it->second && Lower(f->library) == key) f->handle = nullptr;
  dlclose(it->second);
  table.loaded.erase(it);
}

void FreeAllExternalLibraries() {
  ExternalTable& table = Table();
  for (auto& [name, handle] : table.loaded) dlclose(handle);
  table.loaded.clear();
  // Clearing the table leaves every earlier id out of range.
  table.functions.clear();
}

}  // namespace hearth
