/*
 * Finds and reads a game file in stages. LoadGameFile reads it into memory, and LoadGameFromStream
 * finds where the container starts and seeks there. LoadGameData then checks the magic and
 * version, reads the settings, opens the loading window, writes out the support library, and
 * unpacks the main block. LoadSections reads the scrambled header and runs each section reader
 * from the section table in order. Every failure shows a message through Fail and returns false.
 * Progress goes to a single replaceable listener, which the loading window installs.
 */
#include "runner/game_loader.h"

#include <cstring>
#include <exception>

#include "runner/loading_window.h"
#include "base/messages.h"
#include "base/runner_state.h"
#include "base/scramble.h"
#include "runner/section_table.h"
#include "base/temp_directory.h"

namespace hearth {

namespace {

// There is one process-wide listener. It starts empty, so progress reports go nowhere until a
// listener is set.
std::function<void(int, std::string_view)>& ProgressListener() {
  static std::function<void(int, std::string_view)> listener;
  return listener;
}

// This lets a failing step show its message and return false in one statement.
bool Fail(std::string_view message) {
  ShowMessage(message);
  return false;
}

}  // namespace

void ReportProgress(int percent, std::string_view message) {
  // The empty check lets a null listener, as set when the window closes, silence progress.
  if (ProgressListener()) ProgressListener()(percent, message);
}

void SetProgressListener(std::function<void(int, std::string_view)> listener) {
  ProgressListener() = std::move(listener);
}

// Trailer layout: 8 offset bytes, least significant first, followed by the 8-byte magic. For a
// 1000-byte file whose offset bytes read 200, the stream is cut to 984 bytes and the result is
// 200. An offset of 990 would give -1.
int64_t LocateGameData(CStream& file) {
  const int64_t size = file.Size();
  // Files shorter than the trailer, or without the magic at the end, are treated as bare
  // containers starting at 0, and the stream is left unchanged.
  if (size < static_cast<int64_t>(kTrailerSize) ||
      std::memcmp(file.Data() + size - 8, kTrailerMagic, 8) != 0) {
    return 0;
  }
  uint64_t offset = 0;
  for (int i = 7; i >= 0; --i) offset = offset << 8 | file.Data()[size - 16 + i];
  const int64_t containerEnd = size - static_cast<int64_t>(kTrailerSize);
  // An offset equal to containerEnd is still accepted. It then points at the end of the trimmed
  // data.
  if (offset > static_cast<uint64_t>(containerEnd)) return -1;
  // The trailer is not part of the container.
  CStream trimmed(std::vector<uint8_t>(file.Data(), file.Data() + containerEnd));
  // The stream is replaced by a copy of the bytes before the trailer, so later reads can never run
  // into it.
  file = std::move(trimmed);
  return static_cast<int64_t>(offset);
}

bool LoadGameFile(const std::string& path) {
  CStream file;
  if (!file.LoadFromFile(path)) return Fail("Error: Cannot read the game file.");
  return LoadGameFromStream(file);
}

bool LoadGameFromStream(CStream& file) {
  try {
    const int64_t start = LocateGameData(file);
    // The start is 0 for files without a trailer. The size check also guards the Seek.
    if (start < 0 || file.Size() < start) return Fail("Error: Not a valid game file.");
    file.Seek(start);
    return LoadGameData(file);
  } catch (const std::bad_alloc&) {
    // Running out of memory and other exceptions from reads of corrupt data give the same message
    // and return false instead of propagating.
    return Fail("Failed to load the game data. File seems corrupted.");
  } catch (const std::exception&) {
    return Fail("Failed to load the game data. File seems corrupted.");
  }
}

bool LoadGameData(CStream& stream) {
  RunnerState& runner = Runner();
  // The magic and version are checked before anything else is read, so a foreign file fails early.
  if (stream.ReadInteger() != kGameMagic) return Fail("Error: Not a valid game file.");
  if (stream.ReadInteger() != kGameVersion) return Fail("Error: Wrong version number.");
  // --debug turns debug mode on for any game.
  runner.DebugFlag = stream.ReadBoolean() || runner.options.debug;
  if (!ReadGameSettings(stream, runner.GameSettings)) return Fail("Error: Error in resource data.");
  // The window is shown only after the settings are read, because it draws the loading image and
  // bar from them.
  ShowLoadingWindow(runner.DebugFlag);
  ReportProgress(1, "Reading data");

  // The support library is stored for the platform it was built on; this runner's
  // matrix and texture code is its own, so the file is only written out.
  const std::string libraryName = stream.ReadString();
  // The block is always read, even when it is not saved, so that the stream reaches the main
  // block.
  CStream library = stream.ReadCompressedBlock();
  // The library is saved only under a plain file name: no slash or backslash, and not "." or "..".
  // Any other name cannot leave the temporary directory, and it is skipped.
  if (!TempDirectory().empty() && !libraryName.empty() && libraryName.find('/') == std::string::npos &&
      libraryName.find('\\') == std::string::npos && libraryName != "." && libraryName != "..") {
    library.SaveToFile(std::filesystem::path(TempDirectory()) / libraryName);
  }

  CStream main = stream.ReadCompressedBlock();
  // The main block is read from its first byte, where the scrambling header begins.
  main.Seek(0);
  return LoadSections(main);
}

bool LoadSections(CStream& s) {
  RunnerState& runner = Runner();
  const int32_t fill1 = s.ReadInteger();
  const int32_t fill2 = s.ReadInteger();
  // Two runs of filler integers surround the seed. Their lengths come first, so the seed's
  // position varies from file to file.
  for (int32_t i = 0; i < fill1; ++i) s.ReadInteger();
  const int32_t seed = s.ReadInteger();
  for (int32_t i = 0; i < fill2; ++i) s.ReadInteger();
  const int64_t p = s.Position();
  // The seed and the position just after p are passed to the unscrambler. Seeking back to p then
  // makes the next read start at the reserved integer.
  UnscrambleBytesPositional(s, seed, p + 1, 0);
  s.Seek(p);

  s.ReadInteger();  // reserved
  runner.GameId = s.ReadInteger();
  s.ReadBytes(runner.GameGuid.data(), runner.GameGuid.size());

  // Sections are read in table order, and progress is reported before each one. The first reader
  // that fails stops the load.
  for (const SectionEntry& section : SectionTable()) {
    ReportProgress(section.percent, section.message);
    if (!section.reader(s)) return Fail("Error: Error in resource data.");
  }
  return true;
}

}  // namespace hearth
