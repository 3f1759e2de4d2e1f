#pragma once
// Error helpers shared by the file function family's source files.

#include <string_view>

#include "code/error_report.h"

namespace hearth {

// Reports a fault of a file function; the game carries on.
inline void FileError(std::string_view message) { ReportRunError(message, false); }
// The same, giving the result the function has after the fault.
inline double FileError(std::string_view message, double result) {
  FileError(message);
  return result;
}

// The registration of each source file of the family.
void RegisterBinaryFileFunctions();
void RegisterTextFileFunctions();
void RegisterFileSystemFunctions();
void RegisterIniFunctions();
void RegisterRegistryFunctions();
void RegisterProgramFunctions();

}  // namespace hearth
