/*
 * Keeps the game's extension packages in one shared runtime state and binds their function ids to
 * something that can run. LoadExtensionPackages or SetExtensionPackages fills the packages, and
 * IndexFunctions rebuilds the name and id lookups and drops all bindings. PrepareExtensionPackages
 * then defines the constants and binds each id either to compiled code or to an external library
 * function. CallExtensionFunction fails for any id without a binding, so preparing must come
 * before InitializeExtensionPackages or any call, and FinalizeExtensionPackages runs the files'
 * finalization functions through the same path.
 */
#include "extensions/extension_packages.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "base/game_runtime.h"
#include "base/messages.h"
#include "base/runner_state.h"
#include "base/sections.h"
#include "base/temp_directory.h"
#include "code/code.h"
#include "code/constants.h"
#include "code/error_report.h"
#include "code/instance_access.h"
#include "code/interpreter.h"
#include "code/scripts.h"
#include "extensions/external_calls.h"

namespace hearth {

namespace fs = std::filesystem;

namespace {

// These are indices rather than pointers. IndexFunctions rebuilds every map whenever the packages
// are replaced.
struct FunctionRef {
  size_t package;
  size_t file;
  size_t function;
};

// What a function id is bound to once the packages are prepared.
struct Binding {
  FunctionRef ref;
  // Null for library functions and for functions that have no compiled piece.
  std::unique_ptr<CCode> code;  // code functions
  int32_t external = -1;        // library functions
  bool isLibrary = false;
};

struct ExtensionState {
  std::vector<CExtensionPackage> packages;
  // The first function of each name and of each id, in package, file and function order.
  std::unordered_map<std::string, int32_t> idByName;
  std::unordered_map<int32_t, FunctionRef> firstById;
  // Lets CallExtensionFunction turn away ids above every known one before any lookup.
  int32_t highestId = -1;
  std::unordered_map<int32_t, Binding> bindings;
};

ExtensionState& State() {
  return RuntimePart<ExtensionState>();
}

const CExtensionFunction& FunctionAt(const FunctionRef& r) {
  return State().packages[r.package].files[r.file].functions[r.function];
}

// Drops all bindings as well, so calls fail until PrepareExtensionPackages runs again.
void IndexFunctions() {
  ExtensionState& st = State();
  st.idByName.clear();
  st.firstById.clear();
  st.bindings.clear();
  st.highestId = -1;
  for (size_t p = 0; p < st.packages.size(); ++p) {
    for (size_t f = 0; f < st.packages[p].files.size(); ++f) {
      const auto& functions = st.packages[p].files[f].functions;
      for (size_t i = 0; i < functions.size(); ++i) {
        const CExtensionFunction& fn = functions[i];
        // Negative ids would land in the script numbers: such a function cannot be called.
        if (fn.id < 0) continue;
        // try_emplace keeps the first function met for a name or id, and later duplicates are not
        // found through these maps.
        st.idByName.try_emplace(fn.name, fn.id);
        st.firstById.try_emplace(fn.id, FunctionRef{p, f, i});
        st.highestId = std::max(st.highestId, fn.id);
      }
    }
  }
}

// Folder and file names come from the game: each must stay one component inside the
// temporary directory.
bool NamesAreSafe(const CExtensionPackage& package) {
  // An empty folder name is allowed, and the files then go straight into the temporary directory.
  if (!package.folderName.empty() && !IsPlainFileName(package.folderName)) return false;
  for (const CExtensionFile& file : package.files) {
    const bool written = file.kind == kExtensionLibrary || file.kind == kExtensionOtherFile;
    if (written && !IsPlainFileName(file.fileName)) return false;
  }
  return true;
}

void UnpackFiles(const CExtensionPackage& package) {
  // Without a temporary directory nothing is written. Folder errors are ignored, and each file is
  // truncated, which replaces any earlier file of that name.
  if (TempDirectory().empty()) return;
  const fs::path folder = ExtensionFolder(package);
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const CExtensionFile& file : package.files) {
    if (file.kind != kExtensionLibrary && file.kind != kExtensionOtherFile) continue;
    std::ofstream out(folder / file.fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data.data()), static_cast<std::streamsize>(file.data.size()));
  }
}

// Sets the error text and flag, then returns false so that callers can end with return Fail(...).
bool Fail(const std::string& text) {
  ErrorText() = text;
  CodeErrorFlag() = true;
  return false;
}

// Runs the initialization or finalization function of every file that names one.
bool RunFileFunctions(bool initialization) {
  const ExtensionState& st = State();
  for (const CExtensionPackage& package : st.packages) {
    for (const CExtensionFile& file : package.files) {
      const std::string& wanted = initialization ? file.initFunction : file.finalFunction;
      if (wanted.empty()) continue;
      // Secure mode fails only when some file names a function to run.
      if (Runner().SecureMode) {
        ReportError(kSecureModeExtensionsMessage, true);
        return false;
      }
      const CExtensionFunction* found = nullptr;
      // The lookup is by trimmed name and only among this file's own functions.
      for (const CExtensionFunction& f : file.functions) {
        if (f.name == wanted) {
          found = &f;
          break;
        }
      }
      if (!found) {
        const char* what = initialization ? "initialization" : "finalization";
        ReportError(std::string("Could not locate ") + what + " function " + wanted, true);
        return false;
      }
      // The detached instance, when offered, serves as both self and other, and the call has no
      // arguments.
      CInstance* scratch = Instances().detached ? Instances().detached() : nullptr;
      RValue result;
      // The first failure stops the loop, so the functions of later files do not run.
      if (!CallExtensionFunction(found->id, scratch, scratch, result, nullptr, 0)) {
        ReportError(ErrorText(), true);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool LoadExtensionPackages(CStream& s) {
  // Resetting first means a failed load keeps no packages from before, and the lookups stay empty
  // from that reset.
  ResetExtensionPackages();
  ExtensionState& st = State();
  auto invalid = [&] {
    // Packages accepted before the bad one are dropped, although their unpacked files remain on
    // disk.
    st.packages.clear();
    ShowMessage("Error in loading extension packages.");
    return false;
  };
  if (s.ReadInteger() != kExtensionsSectionVersion) return invalid();
  const int32_t count = s.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    CExtensionPackage package;
    if (!ReadExtensionPackage(s, package) || !NamesAreSafe(package)) return invalid();
    UnpackFiles(package);
    st.packages.push_back(std::move(package));
  }
  IndexFunctions();
  return true;
}

void WriteExtensionPackages(CStream& s, const std::vector<CExtensionPackage>& packages) {
  s.WriteInteger(kExtensionsSectionVersion);
  s.WriteInteger(static_cast<int32_t>(packages.size()));
  for (const CExtensionPackage& package : packages) WriteExtensionPackage(s, package);
}

const std::vector<CExtensionPackage>& ExtensionPackages() { return State().packages; }

void SetExtensionPackages(std::vector<CExtensionPackage> packages) {
  ResetExtensionPackages();
  State().packages = std::move(packages);
  IndexFunctions();
}

void ResetExtensionPackages() {
  ExtensionState& st = State();
  st.packages.clear();
  IndexFunctions();
}

std::string ExtensionFolder(const CExtensionPackage& package) {
  // A folder name "ext" with the temporary directory "/tmp/g" gives "/tmp/g/ext".
  return package.folderName.empty() ? TempDirectory() : TempDirectory() + "/" + package.folderName;
}

void DefineExtensionConstants() {
  for (const CExtensionPackage& package : State().packages)
    for (const CExtensionFile& file : package.files)
      for (const CExtensionConstant& c : file.constants) DefineUserConstant(c.name, c.value);  // a bad one is skipped
}

bool PrepareExtensionPackages() {
  ExtensionState& st = State();
  DefineExtensionConstants();
  // Each run starts with no bindings, so preparing again rebuilds them all.
  st.bindings.clear();
  for (size_t p = 0; p < st.packages.size(); ++p) {
    const CExtensionPackage& package = st.packages[p];
    const fs::path folder = ExtensionFolder(package);
    for (size_t f = 0; f < package.files.size(); ++f) {
      const CExtensionFile& file = package.files[f];
      for (size_t i = 0; i < file.functions.size(); ++i) {
        const CExtensionFunction& fn = file.functions[i];
        if (fn.id < 0) continue;
        Binding binding{FunctionRef{p, f, i}, nullptr, -1, false};
        if (file.kind == kExtensionLibrary) {
          std::array<bool, kMaxExternalArguments> strings{};
          // Each position is marked as string from the runner's argument types, which are all real
          // when there are more than four arguments.
          for (size_t a = 0; a < strings.size(); ++a) strings[a] = fn.argumentTypes[a] == kExtensionTypeString;
          binding.isLibrary = true;
          binding.external = DefineExternal((folder / file.fileName).string(), fn.externalName,
                                            fn.callType == kExtensionCallCdecl ? kCallerCleans : kCalleeCleans,
                                            fn.resultType == kExtensionTypeString, strings, fn.argumentCount, folder);
        } else if (file.kind == kExtensionCodeFile && !fn.code.empty()) {
          // Only code-file functions with a non-empty piece get code. Any function bound without
          // code or library fails when it is called.
          binding.code = std::make_unique<CCode>(fn.code, false);
          if (!binding.code->Compile()) {
            // A compile error stops preparing at once, and the bindings made so far stay in place.
            ReportError("COMPILATION ERROR in extension package " + package.name + "\r" + ErrorText(), true);
            return false;
          }
        }
        st.bindings[fn.id] = std::move(binding);
      }
    }
  }
  return true;
}

bool InitializeExtensionPackages() { return RunFileFunctions(true); }
bool FinalizeExtensionPackages() { return RunFileFunctions(false); }

int32_t FindExtensionFunction(std::string_view name) {
  const auto& byName = State().idByName;
  auto it = byName.find(std::string(name));
  return it == byName.end() ? -1 : it->second;
}

int ExtensionFunctionArgumentCount(int32_t id) {
  const auto& byId = State().firstById;
  auto it = byId.find(id);
  // -100 marks an unknown id, kept apart from -1, which means any number of arguments.
  return it == byId.end() ? -100 : FunctionAt(it->second).argumentCount;
}

std::string ExtensionFunctionName(int32_t id) {
  const auto& byId = State().firstById;
  auto it = byId.find(id);
  return it == byId.end() ? std::string() : FunctionAt(it->second).name;
}

bool CallExtensionFunction(int32_t id, CInstance* self, CInstance* other, RValue& result, const RValue* arguments,
                           int count) {
  result = RValue();
  ExtensionState& st = State();
  // Ids out of range fail without setting ErrorText.
  if (id < 0 || id > st.highestId) return false;
  if (Runner().SecureMode) return Fail(kSecureModeExtensionsMessage);
  auto it = st.bindings.find(id);
  if (it == st.bindings.end() || (!it->second.code && !it->second.isLibrary)) {
    return Fail("Extension function " + ExtensionFunctionName(id) + " has no code or library to run.");
  }
  const Binding& binding = it->second;
  if (binding.isLibrary) {
    // CallExternal reports no failure, so this path returns true with whatever result it leaves.
    CallExternal(binding.external, count, arguments, result);
    return true;
  }
  bool ok = false;
  {
    // Arguments beyond kMaxExternalArguments are not passed, and the frame lasts only for the
    // execution.
    ArgumentFrame frame;
    for (int i = 0; i < count && i < kMaxExternalArguments; ++i) frame.Values()[static_cast<size_t>(i)] = arguments[i];
    ok = ExecuteCodeValue(self, other, binding.code.get(), result);
  }
  // Prefixes the function's name to the error text left by the code.
  if (!ok) ErrorText() = "In extension function " + FunctionAt(binding.ref).name + ":\r" + ErrorText();
  return ok;
}

}  // namespace hearth
