// "file_bin_*": files of bytes by handle, 32 at a time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "code/function_registry.h"
#include "base/runner_state.h"
#include "system/function_args.h"
#include "system/game_path.h"
#include "system/system_state.h"

namespace hearth {

namespace {

BinaryFileSlot* OpenSlot(const RValue& handle) {
  const int64_t h = IntegerArg(handle);
  if (h < 1 || h > kMaxOpenFiles) return nullptr;
  BinaryFileSlot& slot = System().BinaryFiles[static_cast<size_t>(h)];
  return slot.open() ? &slot : nullptr;
}

// stdio needs a seek between reading and writing the same stream.
void TurnTo(BinaryFileSlot& slot, bool writing) {
  if (slot.writing != writing) {
    std::fseek(slot.file, 0, SEEK_CUR);
    slot.writing = writing;
  }
}

void FileBinOpen(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = -1.0;
  auto& files = System().BinaryFiles;
  size_t slot = 1;
  while (slot <= kMaxOpenFiles && files[slot].open()) ++slot;
  if (slot > kMaxOpenFiles) return FileError("Cannot open another file (maximum exceeded).");
  const std::string name = TextArg(args[0]);
  const int64_t mode = IntegerArg(args[1]);
  if (Runner().SecureMode && mode != 0 && HasPathSeparator(name)) {
    return FileError("In secure mode you cannot write file " + name);
  }
  int flags = O_CREAT | O_CLOEXEC;
  const char* stdioMode = nullptr;
  switch (mode) {
    case 0: flags |= O_RDONLY; stdioMode = "rb"; break;
    case 1: flags |= O_WRONLY; stdioMode = "wb"; break;  // fdopen never truncates
    case 2: flags |= O_RDWR; stdioMode = "r+b"; break;
    default: return FileError("Error opening binary file.");
  }
  const int fd = open(GamePath(name).c_str(), flags, 0666);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    close(fd);
    return FileError("Error opening binary file.");
  }
  std::FILE* file = fd >= 0 ? fdopen(fd, stdioMode) : nullptr;
  if (!file) {
    if (fd >= 0) close(fd);
    return FileError("Error opening binary file.");
  }
  files[slot] = BinaryFileSlot{file, false};
  result = static_cast<double>(slot);
}

void FileBinRewrite(CInstance*, CInstance*, int, RValue* args, RValue&) {
  BinaryFileSlot* slot = OpenSlot(args[0]);
  if (!slot) return FileError("Trying to rewrite unopened file.");
  std::fflush(slot->file);
  if (ftruncate(fileno(slot->file), 0) != 0 || std::fseek(slot->file, 0, SEEK_SET) != 0) {
    return FileError("Error rewriting file.");
  }
  slot->writing = false;
}

void FileBinClose(CInstance*, CInstance*, int, RValue* args, RValue&) {
  BinaryFileSlot* slot = OpenSlot(args[0]);
  if (!slot) return FileError("Trying to close unopened file.");
  const bool ok = std::fclose(slot->file) == 0;
  *slot = BinaryFileSlot{};
  if (!ok) FileError("Error closing file.");
}

void FileBinSize(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  BinaryFileSlot* slot = OpenSlot(args[0]);
  if (!slot) return FileError("File is not opened.");
  struct stat st;
  if (std::fflush(slot->file) != 0 || fstat(fileno(slot->file), &st) != 0) return FileError("Error retrieving file size.");
  result = static_cast<double>(st.st_size);
}

void FileBinPosition(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  BinaryFileSlot* slot = OpenSlot(args[0]);
  if (!slot) return FileError("File is not opened.");
  const long position = std::ftell(slot->file);
  if (position < 0) return FileError("Error retrieving file size.");
  result = static_cast<double>(position);
}

void FileBinSeek(CInstance*, CInstance*, int, RValue* args, RValue&) {
  BinaryFileSlot* slot = OpenSlot(args[0]);
  if (!slot) return FileError("File is not opened.");
  const int64_t position = IntegerArg(args[1]);
  if (position < 0 || position > INT32_MAX || std::fseek(slot->file, static_cast<long>(position), SEEK_SET) != 0) {
    return FileError("Error seeking.");
  }
  slot->writing = false;
}

void FileBinReadByte(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  BinaryFileSlot* slot = OpenSlot(args[0]);
  if (!slot) return FileError("File is not opened.");
  TurnTo(*slot, false);
  const int c = std::getc(slot->file);
  if (c == EOF) {
    std::clearerr(slot->file);
    return FileError("Error reading byte.");
  }
  result = static_cast<double>(c);
}

void FileBinWriteByte(CInstance*, CInstance*, int, RValue* args, RValue&) {
  BinaryFileSlot* slot = OpenSlot(args[0]);
  if (!slot) return FileError("File is not opened.");
  TurnTo(*slot, true);
  if (std::putc(static_cast<int>(IntegerArg(args[1]) & 0xFF), slot->file) == EOF) {
    std::clearerr(slot->file);
    return FileError("Error writing byte.");
  }
}

}  // namespace

void RegisterBinaryFileFunctions() {
  RegisterFunction("file_bin_open", &FileBinOpen, 2);
  RegisterFunction("file_bin_rewrite", &FileBinRewrite, 1);
  RegisterFunction("file_bin_close", &FileBinClose, 1);
  RegisterFunction("file_bin_size", &FileBinSize, 1);
  RegisterFunction("file_bin_position", &FileBinPosition, 1);
  RegisterFunction("file_bin_seek", &FileBinSeek, 2);
  RegisterFunction("file_bin_read_byte", &FileBinReadByte, 1);
  RegisterFunction("file_bin_write_byte", &FileBinWriteByte, 2);
}

}  // namespace hearth
