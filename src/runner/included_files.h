#pragma once
// Files a game carries inside its game file: exported at start to the place its
// author chose, optionally removed again at the orderly end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"

namespace hearth {

struct CDataFile {
  std::string FileName;    // may hold a relative path
  std::string SourceName;  // informational
  bool HasData = false;
  int32_t SourceSize = 0;  // informational
  bool Stored = false;
  std::vector<uint8_t> Data;
  int32_t ExportKind = 2;  // 0 none, 1 temporary directory, 2 as named, 3 ExportFolder
  std::string ExportFolder;
  bool Overwrite = false;
  bool FreeAfterExport = true;
  bool RemoveAtEnd = true;
  // This run wrote the file to its export place; only such files are removed at the
  // end, so a file the player already had is never deleted.
  bool Exported = false;
};

inline constexpr int32_t kIncludedFileVersion = 620;

// The process-wide list, in file order; entries are never deleted.
std::vector<CDataFile>& IncludedFiles();

// Section reader and writer (version, count, records).
bool LoadIncludedFiles(CStream& s);
void WriteIncludedFiles(CStream& s, const std::vector<CDataFile>& files);
bool ReadDataFile(CStream& s, CDataFile& file);
void WriteDataFile(CStream& s, const CDataFile& file);

// Writes the data to path unless a file is there and Overwrite is not set; failures
// are ignored. True when the file was written.
bool ExportIncludedFileTo(const CDataFile& file, const std::string& path);
// The automatic export to the file's own place; false when it had no data.
bool ExportIncludedFile(CDataFile& file);
void RemoveExportedFile(CDataFile& file);

// Preparing step and end of the game: every entry of the list.
bool ExportAllIncludedFiles();
void RemoveAllExportedFiles();

// Lowest index whose file name equals name exactly, or -1.
int IncludedFileFind(std::string_view name);

void RegisterIncludedFileFunctions();

}  // namespace hearth
