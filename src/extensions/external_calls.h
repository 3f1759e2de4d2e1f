#pragma once
// Functions of native libraries that games define and call: the table of definitions
// (ids are positions, valid for the whole run), the library lookup, and the calls
// through libffi with reals as doubles and strings as zero-terminated byte strings.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "code/rvalue.h"

namespace hearth {

inline constexpr int kMaxExternalArguments = 16;
inline constexpr int kMaxExternalStringArguments = 4;  // beyond this many arguments all are reals
inline constexpr int32_t kCallerCleans = 0;
inline constexpr int32_t kCalleeCleans = 1;

// The library file a game names, or "" when none is found. A name written for another
// system ("name.dll", any letter case, with or without a folder) is looked for as
// "name.so", "libname.so" and the name itself (then the first two in lower case), in
// each folder in turn. Only regular
// files in those folders are considered: nothing else of the name is interpreted.
std::filesystem::path FindLibraryFile(std::string_view libraryName, const std::vector<std::filesystem::path>& folders);
// Where games' libraries are looked for: beside the game, the temporary directory, the
// working directory.
std::vector<std::filesystem::path> LibraryFolders();

// The id, or -1 when the definition is not possible, the library is not found or does
// not export the function. `firstFolder`, when not empty, is searched before the others.
int32_t DefineExternal(std::string_view libraryName, std::string_view functionName, int32_t callType,
                       bool resultIsString, const std::array<bool, kMaxExternalArguments>& argumentIsString,
                       int argumentCount, const std::filesystem::path& firstFolder = {});
// Real 0 without calling anything when the id is not defined, the count differs from
// the definition or the library has been freed.
void CallExternal(int32_t id, int argumentCount, const RValue* arguments, RValue& result);
void FreeExternalLibrary(std::string_view libraryName);
// At program end (and between tests): every library freed, the table emptied.
void FreeAllExternalLibraries();

}  // namespace hearth
