#pragma once
// The game's extension packages: the section reader that also unpacks their files,
// the preparing step that defines their constants and binds their functions, the calls
// of those functions, and the initialization and finalization functions run when the
// game starts and ends.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "code/rvalue.h"
#include "extensions/extension_package.h"

namespace hearth {

class CInstance;

inline constexpr const char* kSecureModeExtensionsMessage = "In secure mode you cannot use extension packages.";

// The section reader (the first section of the game file). Unpacks library and other
// files into the temporary directory right away.
bool LoadExtensionPackages(CStream& s);
void WriteExtensionPackages(CStream& s, const std::vector<CExtensionPackage>& packages);
const std::vector<CExtensionPackage>& ExtensionPackages();
// Replaces the packages without a game file (tests, tools); nothing is unpacked.
void SetExtensionPackages(std::vector<CExtensionPackage> packages);
// Forgets the packages and their bindings (a new game, a test fixture).
void ResetExtensionPackages();

// The folder a package's files are unpacked into.
std::string ExtensionFolder(const CExtensionPackage& package);

// The packages' constants, in package, file and constant order; a bad one is shown
// and skipped.
void DefineExtensionConstants();
// Preparing step: constants first, then every function bound to its code or library.
bool PrepareExtensionPackages();
bool InitializeExtensionPackages();
bool FinalizeExtensionPackages();

// The id of the first function with exactly this name, or -1.
int32_t FindExtensionFunction(std::string_view name);
// The argument count of the first function with the id, or -100.
int ExtensionFunctionArgumentCount(int32_t id);
std::string ExtensionFunctionName(int32_t id);
// False when the call failed; ErrorText then says why.
bool CallExtensionFunction(int32_t id, CInstance* self, CInstance* other, RValue& result, const RValue* arguments,
                           int count);

}  // namespace hearth
