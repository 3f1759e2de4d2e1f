/*
 * Keeps the list of files that a game carries inside its game file. It reads and writes them as a
 * versioned section, exports each one at start to the place its ExportKind chooses, and removes at
 * the end those that this run wrote. All entry points share one process-wide vector in the runtime
 * state, which LoadIncludedFiles fills. The export and discard built-ins look entries up by exact
 * name in the same list. Secure mode blocks any file name containing a path separator, as well as
 * exports to a chosen folder or location.
 */
#include "runner/included_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/game_runtime.h"
#include "code/builtin.h"
#include "code/error_report.h"
#include "base/runner_state.h"
#include "base/temp_directory.h"
#include "system/game_path.h"

namespace hearth {

namespace {

// Read on every call, so a change to secure mode while the game runs takes effect at once.
bool Secure() { return Runner().SecureMode; }

// Joins folder and name with a backslash before GamePath resolves the result.
std::string InFolder(const std::string& folder, const std::string& name) { return GamePath(folder + "\\" + name); }

void ReleaseData(CDataFile& file) {
  file.HasData = false;
  // Swapping with an empty vector releases the buffer's memory as well as its contents. HasData
  // false then makes later exports return false.
  std::vector<uint8_t>().swap(file.Data);
}

}  // namespace

namespace {
// Held through RuntimePart, so the list lives with the rest of the runtime state instead of in a
// file-level global.
struct IncludedFilesState {
  std::vector<CDataFile> files;
};
}  // namespace

std::vector<CDataFile>& IncludedFiles() { return RuntimePart<IncludedFilesState>().files; }

// Each record is the version followed by fields in a fixed order. Data is present only when both
// HasData and Stored are set; otherwise Data stays empty.
bool ReadDataFile(CStream& s, CDataFile& file) {
  if (s.ReadInteger() != kIncludedFileVersion) return false;
  file.FileName = s.ReadString();
  file.SourceName = s.ReadString();
  file.HasData = s.ReadBoolean();
  file.SourceSize = s.ReadInteger();
  file.Stored = s.ReadBoolean();
  if (file.HasData && file.Stored) file.Data = s.ReadCompressedBlock().Bytes();
  file.ExportKind = s.ReadInteger();
  file.ExportFolder = s.ReadString();
  file.Overwrite = s.ReadBoolean();
  file.FreeAfterExport = s.ReadBoolean();
  file.RemoveAtEnd = s.ReadBoolean();
  return true;
}

// This writes the same field order and the same Data condition as ReadDataFile, so a written
// record reads back unchanged.
void WriteDataFile(CStream& s, const CDataFile& file) {
  s.WriteInteger(kIncludedFileVersion);
  s.WriteString(file.FileName);
  s.WriteString(file.SourceName);
  s.WriteBoolean(file.HasData);
  s.WriteInteger(file.SourceSize);
  s.WriteBoolean(file.Stored);
  if (file.HasData && file.Stored) s.WriteCompressedBytes(file.Data.data(), file.Data.size());
  s.WriteInteger(file.ExportKind);
  s.WriteString(file.ExportFolder);
  s.WriteBoolean(file.Overwrite);
  s.WriteBoolean(file.FreeAfterExport);
  s.WriteBoolean(file.RemoveAtEnd);
}

bool LoadIncludedFiles(CStream& s) {
  auto& files = IncludedFiles();
  // The list is cleared first, so a failed load leaves only the records read before the failure.
  files.clear();
  if (s.ReadInteger() != kIncludedFileVersion) return false;
  const int32_t count = s.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    CDataFile file;
    if (!ReadDataFile(s, file)) return false;
    files.push_back(std::move(file));
  }
  return true;
}

void WriteIncludedFiles(CStream& s, const std::vector<CDataFile>& files) {
  s.WriteInteger(kIncludedFileVersion);
  s.WriteInteger(static_cast<int32_t>(files.size()));
  for (const CDataFile& file : files) WriteDataFile(s, file);
}

// An existing file blocks the write unless Overwrite is set. Without the binary flag, byte values
// in Data could be altered on some platforms.
bool ExportIncludedFileTo(const CDataFile& file, const std::string& path) {
  if (!file.HasData) return false;
  if (!file.Overwrite && access(path.c_str(), F_OK) == 0) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(file.Data.data()), static_cast<std::streamsize>(file.Data.size()));
  out.close();
  // Checked after close, so buffered write errors also give false.
  return static_cast<bool>(out);
}

// Only a missing payload gives false. Kind 0, blocked exports and failed writes all return true.
bool ExportIncludedFile(CDataFile& file) {
  if (!file.HasData) return false;
  if (file.ExportKind == 0) return true;
  // In secure mode a name with a path separator is refused for every kind. The refusal is reported
  // as a run error, and the data is kept.
  if (Secure() && HasPathSeparator(file.FileName)) {
    ReportRunError("In secure mode you cannot export a data file to " + file.FileName, false);
    return true;
  }
  bool written = false;
  switch (file.ExportKind) {
    // Kind 1 writes to the temporary directory, kind 2 to the game-relative name, and kind 3 to
    // ExportFolder.
    case 1: written = ExportIncludedFileTo(file, InFolder(TempDirectory(), file.FileName)); break;
    case 2: written = ExportIncludedFileTo(file, GamePath(file.FileName)); break;
    case 3: {
      if (Secure()) {
        ReportRunError("In secure mode you cannot export a data file to an indicated directory.", false);
        return true;
      }
      std::error_code ec;
      // The folder is created first, and errors are ignored. If creation fails, the write that
      // follows fails and is not marked exported.
      std::filesystem::create_directories(GamePath(file.ExportFolder), ec);
      written = ExportIncludedFileTo(file, InFolder(file.ExportFolder, file.FileName));
      break;
    }
    default: break;
  }
  // A file is marked exported only when it was actually written. A file the player already had is
  // therefore never removed at the end.
  if (written) file.Exported = true;
  // The payload is freed whether or not the write succeeded, when FreeAfterExport is set.
  if (file.FreeAfterExport) ReleaseData(file);
  return true;
}

void RemoveExportedFile(CDataFile& file) {
  // Only files that this run wrote, and that asked for removal, are deleted.
  if (!file.RemoveAtEnd || !file.Exported) return;
  if (Secure() && HasPathSeparator(file.FileName)) return;
  switch (file.ExportKind) {
    case 1: unlink(InFolder(TempDirectory(), file.FileName).c_str()); break;
    case 2: unlink(GamePath(file.FileName).c_str()); break;
    case 3:
      // Secure mode leaves kind 3 files in place, matching the export side, which never writes
      // them in secure mode.
      if (!Secure()) unlink(InFolder(file.ExportFolder, file.FileName).c_str());
      break;
    default: break;
  }
  // Clearing the flag makes a second removal pass do nothing.
  file.Exported = false;
}

bool ExportAllIncludedFiles() {
  for (CDataFile& file : IncludedFiles()) ExportIncludedFile(file);
  return true;
}

void RemoveAllExportedFiles() {
  for (CDataFile& file : IncludedFiles()) RemoveExportedFile(file);
}

// This is a linear search. With duplicate names, the first entry wins.
int IncludedFileFind(std::string_view name) {
  const auto& files = IncludedFiles();
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].FileName == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// This returns a pointer into the list, which stays valid only while the vector is not resized.
CDataFile* Named(std::string_view name) {
  const int index = IncludedFileFind(name);
  return index < 0 ? nullptr : &IncludedFiles()[static_cast<size_t>(index)];
}

void ExportIncludeFileLocation(std::string_view name, std::string_view location) {
  CDataFile* file = Named(name);
  if (!file) return ReportRunError("Trying to export non-existing file.", false);
  if (Secure()) return ReportRunError("In secure mode you cannot export a file to a location.", false);
  // Write failures are silent here, and Exported is not set, so this copy is never removed at the
  // end.
  ExportIncludedFileTo(*file, GamePath(location));
}

}  // namespace

void RegisterIncludedFileFunctions() {
  RegisterFunctions("included files", {
      Builtin("export_include_file",
              [](std::string_view name) {
                CDataFile* file = Named(name);
                if (!file) return ReportRunError("Trying to export non-existing file.", false);
                ExportIncludedFile(*file);
              }),
      Builtin<&ExportIncludeFileLocation>("export_include_file_location"),
      Builtin("discard_include_file",
              [](std::string_view name) {
                CDataFile* file = Named(name);
                if (!file) return ReportRunError("Trying to discard non-existing file.", false);
                ReleaseData(*file);
              }),
  });
}

}  // namespace hearth
