// "file_bin_*": files of bytes by handle, 32 at a time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "code/builtin.h"
#include "base/runner_state.h"
#include "system/function_args.h"
#include "system/game_path.h"
#include "system/system_state.h"

namespace hearth {

namespace {

// Handles 1 to kMaxOpenFiles index BinaryFiles directly, and FileBinOpen never hands out 0. An
// out-of-range handle or a closed slot yields null.
BinaryFileSlot* OpenSlot(int64_t handle) {
  if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
  BinaryFileSlot& slot = System().BinaryFiles[static_cast<size_t>(handle)];
  return slot.open() ? &slot : nullptr;
}

// stdio needs a seek between reading and writing the same stream.
void TurnTo(BinaryFileSlot& slot, bool writing) {
  // A seek to the current position switches direction without moving. The flag records the
  // direction of the last operation.
  if (slot.writing != writing) {
    std::fseek(slot.file, 0, SEEK_CUR);
    slot.writing = writing;
  }
}

// The handle of the opened file, or -1.
double FileBinOpen(std::string_view name, int64_t mode) {
  auto& files = System().BinaryFiles;
  // Takes the lowest free handle, starting at 1.
  size_t slot = 1;
  while (slot <= kMaxOpenFiles && files[slot].open()) ++slot;
  if (slot > kMaxOpenFiles) return FileError("Cannot open another file (maximum exceeded).", -1);
  // In secure mode, a write or read-write open of a name containing a path separator is refused.
  // Mode 0 passes this check whatever the name.
  if (Runner().SecureMode && mode != 0 && HasPathSeparator(name)) {
    return FileError("In secure mode you cannot write file " + std::string(name), -1);
  }
  // O_CREAT is set in every mode, so even a read-only open creates a missing file, empty, with
  // 0666 less the umask.
  int flags = O_CREAT | O_CLOEXEC;
  const char* stdioMode = nullptr;
  // Without O_TRUNC, mode 1 writes over an existing file from its start and leaves any longer tail
  // in place; file_bin_rewrite is what empties a file.
  switch (mode) {
    case 0: flags |= O_RDONLY; stdioMode = "rb"; break;
    case 1: flags |= O_WRONLY; stdioMode = "wb"; break;  // fdopen never truncates
    case 2: flags |= O_RDWR; stdioMode = "r+b"; break;
    default: return FileError("Error opening binary file.", -1);
  }
  const int fd = open(GamePath(name).c_str(), flags, 0666);
  struct stat st;
  // A directory can be opened read-only, so it is rejected after the open by checking fstat.
  if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    close(fd);
    return FileError("Error opening binary file.", -1);
  }
  // On success the stream owns fd. When fdopen fails the descriptor is still open and is closed
  // below.
  std::FILE* file = fd >= 0 ? fdopen(fd, stdioMode) : nullptr;
  if (!file) {
    if (fd >= 0) close(fd);
    return FileError("Error opening binary file.", -1);
  }
  // Starts marked as reading, so a first write does a seek at position 0 that moves nothing.
  files[slot] = BinaryFileSlot{file, false};
  // The handle goes back as a double, e.g. 1 for the first file opened.
  return static_cast<double>(slot);
}

void FileBinRewrite(int64_t handle) {
  BinaryFileSlot* slot = OpenSlot(handle);
  if (!slot) return FileError("Trying to rewrite unopened file.");
  // Pending buffered bytes are flushed first so they cannot be written out after the file has been
  // cut to zero length.
  std::fflush(slot->file);
  if (ftruncate(fileno(slot->file), 0) != 0 || std::fseek(slot->file, 0, SEEK_SET) != 0) {
    return FileError("Error rewriting file.");
  }
  // After a seek the stream may go either way, so the direction resets to reading.
  slot->writing = false;
}

void FileBinClose(int64_t handle) {
  BinaryFileSlot* slot = OpenSlot(handle);
  if (!slot) return FileError("Trying to close unopened file.");
  // The slot is freed even when fclose fails, since the stream is gone either way.
  const bool ok = std::fclose(slot->file) == 0;
  *slot = BinaryFileSlot{};
  if (!ok) FileError("Error closing file.");
}

double FileBinSize(int64_t handle) {
  BinaryFileSlot* slot = OpenSlot(handle);
  if (!slot) return FileError("File is not opened.", 0);
  struct stat st;
  // Flushing first makes unwritten buffered bytes count in the size fstat reports.
  if (std::fflush(slot->file) != 0 || fstat(fileno(slot->file), &st) != 0) {
    return FileError("Error retrieving file size.", 0);
  }
  return static_cast<double>(st.st_size);
}

double FileBinPosition(int64_t handle) {
  BinaryFileSlot* slot = OpenSlot(handle);
  if (!slot) return FileError("File is not opened.", 0);
  const long position = std::ftell(slot->file);
  if (position < 0) return FileError("Error retrieving file size.", 0);
  return static_cast<double>(position);
}

void FileBinSeek(int64_t handle, int64_t position) {
  BinaryFileSlot* slot = OpenSlot(handle);
  if (!slot) return FileError("File is not opened.");
  // Positions above INT32_MAX are refused, so the cast to long cannot overflow.
  if (position < 0 || position > INT32_MAX || std::fseek(slot->file, static_cast<long>(position), SEEK_SET) != 0) {
    return FileError("Error seeking.");
  }
  // The seek is itself the repositioning stdio needs, so either direction may follow it.
  slot->writing = false;
}

double FileBinReadByte(int64_t handle) {
  BinaryFileSlot* slot = OpenSlot(handle);
  if (!slot) return FileError("File is not opened.", 0);
  TurnTo(*slot, false);
  const int c = std::getc(slot->file);
  // EOF covers both end of file and a read error. Clearing the flags lets later calls on the
  // stream try again.
  if (c == EOF) {
    std::clearerr(slot->file);
    return FileError("Error reading byte.", 0);
  }
  return static_cast<double>(c);
}

// Only the low 8 bits of the value are written.
void FileBinWriteByte(int64_t handle, int64_t value) {
  BinaryFileSlot* slot = OpenSlot(handle);
  if (!slot) return FileError("File is not opened.");
  TurnTo(*slot, true);
  // e.g. 257 writes byte 1, and -1 writes 255.
  if (std::putc(static_cast<int>(value & 0xFF), slot->file) == EOF) {
    std::clearerr(slot->file);
    return FileError("Error writing byte.");
  }
}

}  // namespace

void RegisterBinaryFileFunctions() {
  RegisterFunctions("files", {
      Builtin<&FileBinOpen>("file_bin_open"),
      Builtin<&FileBinRewrite>("file_bin_rewrite"),
      Builtin<&FileBinClose>("file_bin_close"),
      Builtin<&FileBinSize>("file_bin_size"),
      Builtin<&FileBinPosition>("file_bin_position"),
      Builtin<&FileBinSeek>("file_bin_seek"),
      Builtin<&FileBinReadByte>("file_bin_read_byte"),
      Builtin<&FileBinWriteByte>("file_bin_write_byte"),
  });
}

}  // namespace hearth
