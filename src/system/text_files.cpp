// Text files: "file_text_*" by handle, and the single file of "file_open_read" and its
// family (slot 0). Lines end in CR LF, LF or a lone CR when read; written lines end
// in CR LF, as games expect of files they wrote on Windows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "code/builtin.h"
#include "base/runner_state.h"
#include "system/function_args.h"
#include "system/game_path.h"
#include "system/system_state.h"
#include "system/text_format.h"

namespace hearth {

namespace {

// Slot 0 of TextFiles belongs to the single file; FreeHandle hands out only 1 to 32, so the handle
// functions never reach it.
constexpr size_t kSingleFile = 0;

// The messages of one way of naming a text file (by handle or the single file).
struct TextMessages {
  const char* notReading;
  const char* notWriting;
  const char* readString;
  const char* readReal;
  const char* readLine;
};
// Each family reports in its own wording, and each helper below takes the set of the family that
// called it.
constexpr TextMessages kHandleMessages = {"File is not opened for reading.", "File not opened for writing.",
                                          "Error reading string.", "Error reading real.", "Error reading line."};
constexpr TextMessages kSingleMessages = {"File not opened for reading.", "File not opened for writing.",
                                          "Error reading string.", "Error reading read.", "Error reading line."};

// Write and Append both leave the slot in the Writing state; only the fopen mode differs,
// truncating the file or adding at its end.
enum class OpenKind { Read, Write, Append };

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The slot is reset even when fclose fails, so a handle is free again after any close; report
// chooses whether that failure is shown, and a closed slot returns quietly.
void CloseSlot(TextFileSlot& slot, bool report) {
  if (!slot.file) return;
  const bool ok = std::fclose(slot.file) == 0;
  slot = TextFileSlot{};
  if (!ok && report) FileError("Error closing file.");
}

// Opens name into slot; false (after reporting, where there is something to report)
// when the slot stays closed.
bool OpenText(TextFileSlot& slot, std::string_view name, OpenKind kind) {
  // Secure mode limits only writing and appending, and only names with a path separator.
  if (kind != OpenKind::Read && Runner().SecureMode && HasPathSeparator(name)) {
    FileError((kind == OpenKind::Write ? "In secure mode you cannot write file " : "In secure mode you cannot append to file ") +
              std::string(name));
    return false;
  }
  const std::string path = GamePath(name);
  const char* failure = kind == OpenKind::Read    ? "Error opening file for reading."
                        : kind == OpenKind::Write ? "Error opening file for writing."
                                                  : "Error opening file for appending.";
  // A file that is missing for reading gives false with no report, so file_text_open_read returns
  // -1 silently, while other opening failures are reported.
  if (kind == OpenKind::Read && access(path.c_str(), F_OK) != 0) return false;  // a missing file is no error
  // A directory is refused without calling fopen and is reported like any other failure; the "e"
  // in each mode is the glibc flag that sets close-on-exec.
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
  // Free means the state is Closed; after a failed open the slot stays Closed, so the same handle
  // is offered again next time.
  auto& files = System().TextFiles;
  for (size_t i = 1; i <= kMaxOpenFiles; ++i) {
    if (files[i].state == TextFileState::Closed) return i;
  }
  FileError("Cannot open another file (maximum exceeded).");
  return 0;
}

TextFileSlot* SlotFor(int64_t handle) {
  // Handles outside 1 to 32, including 0, give null, which ReadingSlot and WritingSlot turn into
  // their not-opened message.
  if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
  return &System().TextFiles[static_cast<size_t>(handle)];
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

// The rest of the line; the line end stays unread. A failed read gives "".
std::string ReadString(TextFileSlot& slot, const TextMessages& m) {
  std::string text;
  int c;
  while ((c = std::getc(slot.file)) != EOF && !IsLineEnd(c)) text.push_back(static_cast<char>(c));
  // The line end is pushed back, so a second read_string with no readln in between gives an empty
  // string.
  if (c != EOF) std::ungetc(c, slot.file);
  if (std::ferror(slot.file)) {
    // The error flag is cleared so that later reads on this file are not all reported as failing.
    std::clearerr(slot.file);
    FileError(m.readString);
    return {};
  }
  return text;
}

void ReadLine(TextFileSlot& slot, const TextMessages& m) {
  int c;
  while ((c = std::getc(slot.file)) != EOF && !IsLineEnd(c)) {
  }
  // CR LF counts as one line end, and so does a lone CR; the character after a lone CR is pushed
  // back for the next read.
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
double ReadReal(TextFileSlot& slot, const TextMessages& m) {
  int c;
  // Line ends are skipped too, so a number on a later line is still found; for "  12.5\r\n" the
  // token is "12.5" and the CR stays unread.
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
    return FileError(m.readReal, 0);
  }
  // An empty token means only blanks and line ends were left, whereas "12abc" fails ParseDecimal
  // and is reported.
  if (token.empty()) return 0;  // at the end of the file a number reads as 0
  double value = 0;
  if (!ParseDecimal(token, value)) return FileError(m.readReal, 0);
  return value;
}

bool AtEnd(TextFileSlot& slot) {
  // One character is peeked and pushed back; at the end the EOF flag is cleared so the stream can
  // still be read.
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
  // Flushed after every write, so the text is in the file before the call returns, even if the
  // game never closes it.
  std::fflush(slot.file);
}

// ---- by handle ----

// The handle of the opened file, or -1.
template <OpenKind Kind>
double FileTextOpen(std::string_view name) {
  // When no handle is free, FreeHandle has already reported; when opening fails, the handle stays
  // free and -1 is returned.
  const size_t handle = FreeHandle();
  if (handle == 0) return -1;
  return OpenText(System().TextFiles[handle], name, Kind) ? static_cast<double>(handle) : -1;
}

void FileTextClose(int64_t handle) {
  TextFileSlot* slot = SlotFor(handle);
  // A valid handle that is already closed is accepted quietly, because CloseSlot returns at once.
  if (!slot) return FileError("Trying to close unexisting text file.");
  CloseSlot(*slot, true);
}

// ---- the single file ----

TextFileSlot& Single() { return System().TextFiles[kSingleFile]; }

template <OpenKind Kind>
void FileOpen(std::string_view name) {
  // Whatever the single file held is closed first, with no report of a failed close, even when the
  // new open then fails.
  CloseSlot(Single(), false);
  OpenText(Single(), name, Kind);
}

// The reading and writing functions of both ways of naming a file.
std::string TextReadString(TextFileSlot* slot, const TextMessages& m) {
  TextFileSlot* reading = ReadingSlot(slot, m);
  return reading ? ReadString(*reading, m) : std::string();
}
double TextReadReal(TextFileSlot* slot, const TextMessages& m) {
  TextFileSlot* reading = ReadingSlot(slot, m);
  return reading ? ReadReal(*reading, m) : 0;
}
void TextReadln(TextFileSlot* slot, const TextMessages& m) {
  if (TextFileSlot* reading = ReadingSlot(slot, m)) ReadLine(*reading, m);
}
bool TextEof(TextFileSlot* slot, const TextMessages& m) {
  TextFileSlot* reading = ReadingSlot(slot, m);
  return reading && AtEnd(*reading);
}
void TextWriteString(TextFileSlot* slot, const TextMessages& m, std::string_view text) {
  if (TextFileSlot* writing = WritingSlot(slot, m)) Write(*writing, text);
}
void TextWriteReal(TextFileSlot* slot, const TextMessages& m, double value) {
  // Each real is written after one blank, so 3.14159 becomes " 3.1416" and numbers written in a
  // row stay apart for ReadReal.
  if (TextFileSlot* writing = WritingSlot(slot, m)) Write(*writing, " " + FormatFixedReal(value));
}
void TextWriteln(TextFileSlot* slot, const TextMessages& m) {
  // Every written line ends in CR LF, whatever line ends the file already has.
  if (TextFileSlot* writing = WritingSlot(slot, m)) Write(*writing, "\r\n");
}

}  // namespace

// Both families share the helpers above: the handle family passes SlotFor(h), which may be null,
// and the single family always passes slot 0.
void RegisterTextFileFunctions() {
  RegisterFunctions("files", {
      Builtin<&FileTextOpen<OpenKind::Read>>("file_text_open_read"),
      Builtin<&FileTextOpen<OpenKind::Write>>("file_text_open_write"),
      Builtin<&FileTextOpen<OpenKind::Append>>("file_text_open_append"),
      Builtin<&FileTextClose>("file_text_close"),
      Builtin("file_text_read_string", [](int64_t h) { return TextReadString(SlotFor(h), kHandleMessages); }),
      Builtin("file_text_read_real", [](int64_t h) { return TextReadReal(SlotFor(h), kHandleMessages); }),
      Builtin("file_text_readln", [](int64_t h) { TextReadln(SlotFor(h), kHandleMessages); }),
      Builtin("file_text_eof", [](int64_t h) { return TextEof(SlotFor(h), kHandleMessages); }),
      Builtin("file_text_write_string",
              [](int64_t h, std::string_view text) { TextWriteString(SlotFor(h), kHandleMessages, text); }),
      Builtin("file_text_write_real",
              [](int64_t h, double value) { TextWriteReal(SlotFor(h), kHandleMessages, value); }),
      Builtin("file_text_writeln", [](int64_t h) { TextWriteln(SlotFor(h), kHandleMessages); }),

      Builtin<&FileOpen<OpenKind::Read>>("file_open_read"),
      Builtin<&FileOpen<OpenKind::Write>>("file_open_write"),
      Builtin<&FileOpen<OpenKind::Append>>("file_open_append"),
      Builtin("file_close", [] { CloseSlot(Single(), true); }),
      Builtin("file_read_string", [] { return TextReadString(&Single(), kSingleMessages); }),
      Builtin("file_read_real", [] { return TextReadReal(&Single(), kSingleMessages); }),
      Builtin("file_readln", [] { TextReadln(&Single(), kSingleMessages); }),
      Builtin("file_eof", [] { return TextEof(&Single(), kSingleMessages); }),
      Builtin("file_write_string", [](std::string_view text) { TextWriteString(&Single(), kSingleMessages, text); }),
      Builtin("file_write_real", [](double value) { TextWriteReal(&Single(), kSingleMessages, value); }),
      Builtin("file_writeln", [] { TextWriteln(&Single(), kSingleMessages); }),
  });
}

}  // namespace hearth
