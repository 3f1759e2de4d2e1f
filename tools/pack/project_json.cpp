/*
 * Helpers shared by the project readers and writers. They cover JSON and text file input and
 * output that reports failures as a ProjectError naming the file, and conversion between the
 * game's CR LF line ends and the project's plain ones. They also hold a process-wide list of every
 * code file read, and Fields, which reads typed values from one JSON object. Fields records every
 * key asked about through Has, At or the typed getters, so RejectUnknown then fails on any key
 * never asked about; callers must query every allowed key before calling it. NameTable maps
 * resource names to indices, and ResolveName and NameOrNull convert references in each direction.
 */
#include "project_json.h"

#include <fstream>
#include <sstream>

namespace hearth::pack {

// Opens the file in binary and parses the whole stream; a file that cannot be opened and a parse
// error both become a ProjectError naming the file.
Json ReadJsonFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ProjectError(file, "cannot be read");
  try {
    return Json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw ProjectError(file, std::string("is not valid JSON: ") + e.what());
  }
}

// Creates missing parent folders, writes with two-space indentation and a final newline, and
// checks the stream after writing.
void WriteJsonFile(const fs::path& file, const Json& json) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << json.dump(2) << "\n";
  if (!out) throw ProjectError(file, "cannot be written");
}

// Turns every line end, whether CR, LF or CR LF, into CR LF; for example "a\nb\rc\r\nd" becomes
// "a\r\nb\r\nc\r\nd". The reserve leaves room for about one added byte per sixteen.
std::string ToStoredLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Drops each CR that is followed by an LF and keeps everything else, so a lone CR stays as it is.
std::string ToFileLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

// Reads the whole file byte for byte with no line-end conversion.
std::string ReadTextFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ProjectError(file, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteTextFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw ProjectError(file, "cannot be written");
}

// A single list for the whole process. ReadCodeFile fills it and ReadProject clears it, so
// CheckCode compiles exactly the code read through ReadCodeFile since the last clear.
std::vector<CodeSource>& CollectedCode() {
  static std::vector<CodeSource> sources;
  return sources;
}

std::string ReadCodeFile(const fs::path& file) {
  std::string text = ToStoredLineEnds(ReadTextFile(file));
  CollectedCode().push_back({text, file, {}});
  return text;
}

std::string ReadCodeField(const Fields& f, const char* key, const fs::path& dir) {
  return ReadCodeFile(f.ExistingFile(key, dir));
}

Fields::Fields(const Json& json, fs::path file, std::string where)
    : json_(json), file_(std::move(file)), where_(std::move(where)) {
  // Anything but a JSON object fails at construction.
  if (!json_.is_object()) Fail("expected an object");
}

// Always throws; the message gets the where tag as a prefix when one was given.
void Fields::Fail(const std::string& message) const {
  throw ProjectError(file_, where_.empty() ? message : where_ + ": " + message);
}

// Records each key once; the search is linear over the keys seen so far.
void Fields::Saw(const char* key) const {
  for (const std::string& k : seen_) {
    if (k == key) return;
  }
  seen_.emplace_back(key);
}

void Fields::RejectUnknown() const {
  for (const auto& [key, value] : json_.items()) {
    bool known = false;
    for (const std::string& k : seen_) known = known || k == key;
    if (!known) Fail("unknown field \"" + key + "\"");
  }
}

// A key holding null counts as absent but is still marked as seen.
bool Fields::Has(const char* key) const {
  Saw(key);
  return json_.contains(key) && !json_.at(key).is_null();
}

const Json& Fields::At(const char* key) const {
  Saw(key);
  // Fails only for a missing key; a null value is returned as it is.
  if (!json_.contains(key)) Fail(std::string("missing field \"") + key + "\"");
  return json_.at(key);
}

// The name is taken relative to dir; an empty or absent name and a path that is not a regular file
// both fail.
fs::path Fields::ExistingFile(const char* key, const fs::path& dir) const {
  const std::string name = String(key, "");
  if (name.empty()) Fail(std::string("field \"") + key + "\" must name a file");
  const fs::path path = dir / name;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    Fail(std::string("field \"") + key + "\": no file \"" + name + "\" in " + dir.string());
  }
  return path;
}

bool Fields::Bool(const char* key, bool fallback) const {
  if (!Has(key)) return fallback;
  const Json& v = json_.at(key);
  if (!v.is_boolean()) Fail(std::string("field \"") + key + "\" must be true or false");
  return v.get<bool>();
}

int32_t Fields::Int(const char* key, int32_t fallback) const {
  if (!Has(key)) return fallback;
  const Json& v = json_.at(key);
  if (!v.is_number_integer()) Fail(std::string("field \"") + key + "\" must be a whole number");
  const int64_t n = v.get<int64_t>();
  // Integers outside the 32-bit range fail instead of being narrowed.
  if (n < INT32_MIN || n > INT32_MAX) Fail(std::string("field \"") + key + "\" is out of range");
  return static_cast<int32_t>(n);
}

double Fields::Real(const char* key, double fallback) const {
  if (!Has(key)) return fallback;
  const Json& v = json_.at(key);
  // Any JSON number is accepted, integers included.
  if (!v.is_number()) Fail(std::string("field \"") + key + "\" must be a number");
  return v.get<double>();
}

std::string Fields::String(const char* key, const std::string& fallback) const {
  if (!Has(key)) return fallback;
  const Json& v = json_.at(key);
  if (!v.is_string()) Fail(std::string("field \"") + key + "\" must be a string");
  return v.get<std::string>();
}

int32_t NameTable::Find(const std::string& name) const {
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

std::string NameTable::Name(int32_t index) const {
  // Out-of-range indices, negative ones included, give an empty name.
  return index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : std::string();
}

// An absent or null field gives -1, and an integer is returned as given without a table lookup. A
// string must name an entry of the table.
int32_t ResolveName(const Fields& f, const char* key, const NameTable& table, const char* kind) {
  if (!f.Has(key)) return -1;
  const Json& v = f.At(key);
  if (v.is_number_integer()) return f.Int(key, -1);  // a raw index is allowed too
  const std::string name = f.String(key, "");
  const int32_t index = table.Find(name);
  if (index < 0) f.Fail(std::string("no ") + kind + " named \"" + name + "\"");
  return index;
}

// Inverse of ResolveName. With the table ["a", ""], index 0 gives "a"; index 1 (an empty slot) and
// index 5 (past the end) give the numbers 1 and 5; and -1 gives null.
Json NameOrNull(const NameTable& table, int32_t index) {
  const std::string name = table.Name(index);
  if (!name.empty()) return name;
  return index == -1 ? Json() : Json(index);
}

}  // namespace hearth::pack
