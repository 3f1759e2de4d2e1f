// Text files: "file_text_*" by handle, and the single file of "file_open_read" and its
// family (slot 0). Lines end in CR LF, LF or a lone CR when read; written lines end
// in CR LF, as games expect of files they wrote on Windows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "code/function_registry.h"
#include "base/runner_state.h"
#include "system/function_args.h"
#include "system/game_path.h"
#include "system/system_state.h"
#include "system/text_format.h"

namespace hearth {

namespace {

constexpr size_t kSingleFile = 0;

// The messages of one way of naming a text file (by handle or the single file).
struct TextMessages {
  const char* notReading;
  const char* notWriting;
  const char* readString;
  const char* readReal;
  const char* readLine;
};
constexpr TextMessages kHandleMessages = {"File is not opened for reading.", "File not opened for writing.",
                                          "Error reading string.", "Error reading real.", "Error reading line."};
constexpr TextMessages kSingleMessages = {"File not opened for reading.", "File not opened for writing.",
                                          "Error reading string.", "Error reading read.", "Error reading line."};

enum class OpenKind { Read, Write, Append };

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CloseSlot(TextFileSlot& slot, bool report) {
  if (!slot.file) return;
  const bool ok = std::fclose(slot.file) == 0;
  slot = TextFileSlot{};
  if (!ok && report) FileError("Error closing file.");
}

// Opens name into slot; false (after reporting, where there is something to report)
// when the slot stays closed.
bool OpenText(TextFileSlot& slot, const std::string& name, OpenKind kind) {
  if (kind != OpenKind::Read && Runner().SecureMode && HasPathSeparator(name)) {
    FileError((kind == OpenKind::Write ? "In secure mode you cannot write file " : "In secure mode you cannot append to file ") +
              name);
    return false;
  }
  const std::string path = GamePath(name);
  const char* failure = kind == OpenKind::Read    ? "Error opening file for reading."
                        : kind == OpenKind::Write ? "Error opening file for writing."
                                                  : "Error opening file for appending.";
  if (kind == OpenKind::Read && access(path.c_str(), F_OK) != 0) return false;  // a missing file is no error
  std::FILE* file = IsDirectory(path) ? nullptr
                                      : std::fopen(path.c_str(), kind == OpenKind::Read    ? "rbe"
                                                                 : kind == OpenKind::Write ? "wbe"
                                                                                           : "abe");
  if (!file) {
    FileError(failure);
    return false;
  }
  slot.file = file;
  slot.state = kind == OpenKind::Read ? TextFileState::Reading : TextFileState::Writing;
  return true;
}

// The lowest free handle, or 0 after reporting that none is free.
size_t FreeHandle() {
  auto& files = System().TextFiles;
  for (size_t i = 1; i <= kMaxOpenFiles; ++i) {
    if (files[i].state == TextFileState::Closed) return i;
  }
  FileError("Cannot open another file (maximum exceeded).");
  return 0;
}

TextFileSlot* SlotFor(const RValue& handle) {
  const int64_t h = IntegerArg(handle);
  if (h < 1 || h > kMaxOpenFiles) return nullptr;
  return &System().TextFiles[static_cast<size_t>(h)];
}

TextFileSlot* ReadingSlot(TextFileSlot* slot, const TextMessages& m) {
  if (!slot || slot->state != TextFileState::Reading) {
    FileError(m.notReading);
    return nullptr;
  }
  return slot;
}

TextFileSlot* WritingSlot(TextFileSlot* slot, const TextMessages& m) {
  if (!slot || slot->state != TextFileState::Writing) {
    FileError(m.notWriting);
    return nullptr;
  }
  return slot;
}

bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }

// The rest of the line; the line end stays unread.
void ReadString(TextFileSlot& slot, const TextMessages& m, RValue& result) {
  std::string text;
  int c;
  while ((c = std::getc(slot.file)) != EOF && !IsLineEnd(c)) text.push_back(static_cast<char>(c));
  if (c != EOF) std::ungetc(c, slot.file);
  if (std::ferror(slot.file)) {
    std::clearerr(slot.file);
    return FileError(m.readString);
  }
  result = RValue(text);
}

void ReadLine(TextFileSlot& slot, const TextMessages& m) {
  int c;
  while ((c = std::getc(slot.file)) != EOF && !IsLineEnd(c)) {
  }
  if (c == '\r') {
    const int next = std::getc(slot.file);
    if (next != '\n' && next != EOF) std::ungetc(next, slot.file);
  }
  if (std::ferror(slot.file)) {
    std::clearerr(slot.file);
    FileError(m.readLine);
  }
}

// Blanks and line ends before the number are skipped; the number runs to the next
// blank or line end and must be a whole decimal number.
void ReadReal(TextFileSlot& slot, const TextMessages& m, RValue& result) {
  int c;
  while ((c = std::getc(slot.file)) == ' ' || c == '\t' || IsLineEnd(c)) {
  }
  std::string token;
  while (c != EOF && c != ' ' && c != '\t' && !IsLineEnd(c)) {
    token.push_back(static_cast<char>(c));
    c = std::getc(slot.file);
  }
  if (c != EOF) std::ungetc(c, slot.file);
  if (std::ferror(slot.file)) {
    std::clearerr(slot.file);
    return FileError(m.readReal);
  }
  if (token.empty()) return;  // at the end of the file a number reads as 0
  double value = 0;
  if (!ParseDecimal(token, value)) return FileError(m.readReal);
  result = value;
}

bool AtEnd(TextFileSlot& slot) {
  const int c = std::getc(slot.file);
  if (c == EOF) {
    std::clearerr(slot.file);
    return true;
  }
  std::ungetc(c, slot.file);
  return false;
}

void Write(TextFileSlot& slot, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), slot.file);
  std::fflush(slot.file);
}

// ---- by handle ----

template <OpenKind Kind>
void FileTextOpen(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = -1.0;
  const size_t handle = FreeHandle();
  if (handle == 0) return;
  if (OpenText(System().TextFiles[handle], TextArg(args[0]), Kind)) result = static_cast<double>(handle);
}

void FileTextClose(CInstance*, CInstance*, int, RValue* args, RValue&) {
  TextFileSlot* slot = SlotFor(args[0]);
  if (!slot) return FileError("Trying to close unexisting text file.");
  CloseSlot(*slot, true);
}

void FileTextReadString(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  result = RValue("");
  if (TextFileSlot* slot = ReadingSlot(SlotFor(args[0]), kHandleMessages)) ReadString(*slot, kHandleMessages, result);
}

void FileTextReadReal(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  if (TextFileSlot* slot = ReadingSlot(SlotFor(args[0]), kHandleMessages)) ReadReal(*slot, kHandleMessages, result);
}

void FileTextReadln(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (TextFileSlot* slot = ReadingSlot(SlotFor(args[0]), kHandleMessages)) ReadLine(*slot, kHandleMessages);
}

void FileTextEof(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  if (TextFileSlot* slot = ReadingSlot(SlotFor(args[0]), kHandleMessages)) result = AtEnd(*slot) ? 1.0 : 0.0;
}

void FileTextWriteString(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (TextFileSlot* slot = WritingSlot(SlotFor(args[0]), kHandleMessages)) Write(*slot, args[1].string.view());
}

void FileTextWriteReal(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (TextFileSlot* slot = WritingSlot(SlotFor(args[0]), kHandleMessages)) Write(*slot, " " + FormatFixedReal(args[1].real));
}

void FileTextWriteln(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (TextFileSlot* slot = WritingSlot(SlotFor(args[0]), kHandleMessages)) Write(*slot, "\r\n");
}

// ---- the single file ----

TextFileSlot& Single() { return System().TextFiles[kSingleFile]; }

template <OpenKind Kind>
void FileOpen(CInstance*, CInstance*, int, RValue* args, RValue&) {
  CloseSlot(Single(), false);
  OpenText(Single(), TextArg(args[0]), Kind);
}

void FileClose(CInstance*, CInstance*, int, RValue*, RValue&) { CloseSlot(Single(), true); }

void FileReadString(CInstance*, CInstance*, int, RValue*, RValue& result) {
  result = RValue("");
  if (TextFileSlot* slot = ReadingSlot(&Single(), kSingleMessages)) ReadString(*slot, kSingleMessages, result);
}

void FileReadReal(CInstance*, CInstance*, int, RValue*, RValue& result) {
  if (TextFileSlot* slot = ReadingSlot(&Single(), kSingleMessages)) ReadReal(*slot, kSingleMessages, result);
}

void FileReadln(CInstance*, CInstance*, int, RValue*, RValue&) {
  if (TextFileSlot* slot = ReadingSlot(&Single(), kSingleMessages)) ReadLine(*slot, kSingleMessages);
}

void FileEof(CInstance*, CInstance*, int, RValue*, RValue& result) {
  if (TextFileSlot* slot = ReadingSlot(&Single(), kSingleMessages)) result = AtEnd(*slot) ? 1.0 : 0.0;
}

void FileWriteString(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (TextFileSlot* slot = WritingSlot(&Single(), kSingleMessages)) Write(*slot, args[0].string.view());
}

void FileWriteReal(CInstance*, CInstance*, int, RValue* args, RValue&) {
  if (TextFileSlot* slot = WritingSlot(&Single(), kSingleMessages)) Write(*slot, " " + FormatFixedReal(args[0].real));
}

void FileWriteln(CInstance*, CInstance*, int, RValue*, RValue&) {
  if (TextFileSlot* slot = WritingSlot(&Single(), kSingleMessages)) Write(*slot, "\r\n");
}

}  // namespace

void RegisterTextFileFunctions() {
  RegisterFunction("file_text_open_read", &FileTextOpen<OpenKind::Read>, 1);
  RegisterFunction("file_text_open_write", &FileTextOpen<OpenKind::Write>, 1);
  RegisterFunction("file_text_open_append", &FileTextOpen<OpenKind::Append>, 1);
  RegisterFunction("file_text_close", &FileTextClose, 1);
  RegisterFunction("file_text_read_string", &FileTextReadString, 1);
  RegisterFunction("file_text_read_real", &FileTextReadReal, 1);
  RegisterFunction("file_text_readln", &FileTextReadln, 1);
  RegisterFunction("file_text_eof", &FileTextEof, 1);
  RegisterFunction("file_text_write_string", &FileTextWriteString, 2);
  RegisterFunction("file_text_write_real", &FileTextWriteReal, 2);
  RegisterFunction("file_text_writeln", &FileTextWriteln, 1);

  RegisterFunction("file_open_read", &FileOpen<OpenKind::Read>, 1);
  RegisterFunction("file_open_write", &FileOpen<OpenKind::Write>, 1);
  RegisterFunction("file_open_append", &FileOpen<OpenKind::Append>, 1);
  RegisterFunction("file_close", &FileClose, 0);
  RegisterFunction("file_read_string", &FileReadString, 0);
  RegisterFunction("file_read_real", &FileReadReal, 0);
  RegisterFunction("file_readln", &FileReadln, 0);
  RegisterFunction("file_eof", &FileEof, 0);
  RegisterFunction("file_write_string", &FileWriteString, 1);
  RegisterFunction("file_write_real", &FileWriteReal, 1);
  RegisterFunction("file_writeln", &FileWriteln, 0);
}

}  // namespace hearth
