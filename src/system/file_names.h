#pragma once
// Parts of file names as games take them apart: "\", "/" and the drive colon all
// end a folder name.

#include <string>
#include <string_view>

namespace hearth {

std::string FileNameName(std::string_view name);   // "c:\a\b.txt" -> "b.txt"
std::string FileNamePath(std::string_view name);   // -> "c:\a\"
std::string FileNameDir(std::string_view name);    // -> "c:\a"
std::string FileNameDrive(std::string_view name);  // -> "c:" ("\\server\share" for network names)
std::string FileNameExt(std::string_view name);    // -> ".txt"
std::string FileNameChangeExt(std::string_view name, std::string_view extension);

// Windows-style wildcard match ("*", "?"), ignoring case; "*.*" matches every name.
bool MatchFilePattern(std::string_view pattern, std::string_view name);

}  // namespace hearth
