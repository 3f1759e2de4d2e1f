#pragma once
// An extension package as the game file stores it: its files (libraries, code files,
// other files), the functions and constants each file brings, and the file contents
// carried in the package's data block.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/stream.h"

namespace hearth {

inline constexpr int32_t kExtensionRecordVersion = 700;

enum ExtensionFileKind : int32_t {
  kExtensionLibrary = 1,
  kExtensionCodeFile = 2,
  kExtensionNoData = 3,
  kExtensionOtherFile = 4,
};

inline constexpr int32_t kExtensionTypeString = 1;
inline constexpr int32_t kExtensionTypeReal = 2;
// The call type that asks for the caller-cleans convention; any other is stdcall.
inline constexpr int32_t kExtensionCallCdecl = 12;

struct CExtensionFunction {
  // As stored (written back unchanged).
  std::string storedName;
  std::string storedExternalName;
  int32_t callType = kExtensionCallCdecl;
  int32_t id = 0;
  int32_t argumentCount = 0;  // -1: any number
  std::array<int32_t, 17> storedArgumentTypes{};
  int32_t storedResultType = kExtensionTypeReal;

  // What the runner uses: the names trimmed (an empty external name is the name), the
  // result type 1 or 2, and every argument real when there are more than four.
  std::string name;
  std::string externalName;
  std::array<int32_t, 16> argumentTypes{};
  int32_t resultType = kExtensionTypeReal;
  std::string code;  // the piece of a code file bound to this function
};

struct CExtensionConstant {
  std::string name;
  std::string value;
};

struct CExtensionFile {
  std::string fileName;
  int32_t kind = kExtensionOtherFile;
  std::string initFunction;
  std::string finalFunction;
  std::vector<CExtensionFunction> functions;
  std::vector<CExtensionConstant> constants;
  std::vector<uint8_t> data;  // the contents (kinds other than 3)
};

struct CExtensionPackage {
  std::string name;
  std::string folderName;
  std::vector<CExtensionFile> files;
  int32_t dataSeed = 0;  // the unscrambling seed of the data block
};

// False for a record of another version; throws on a stream that ends early. The
// data block is unscrambled and the contents of every file read into it.
bool ReadExtensionPackage(CStream& s, CExtensionPackage& package);
void WriteExtensionPackage(CStream& s, const CExtensionPackage& package);

// Binds the "#define" pieces of a code file to the file's functions by external name.
void SplitCodeFile(CExtensionFile& file);

// A name that can be used as one component of a path: not empty, no separators, not
// "." or "..".
bool IsPlainFileName(const std::string& name);

}  // namespace hearth
