#pragma once
// Shared pieces of the project folder format: JSON files read with errors that name
// the file and the field, code files with their line ends, and the name tables that
// let resources refer to each other by name.

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hearth::pack {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// An error in a project: the file it is in, and what is wrong.
class ProjectError : public std::runtime_error {
 public:
  ProjectError(const fs::path& file, const std::string& message)
      : std::runtime_error(file.string() + ": " + message), file_(file) {}
  const fs::path& file() const { return file_; }

 private:
  fs::path file_;
};

Json ReadJsonFile(const fs::path& file);
void WriteJsonFile(const fs::path& file, const Json& json);

// Code as stored in games: every line ends with CR LF, whatever the file used.
std::string ToStoredLineEnds(const std::string& text);
// Code as written to project files: plain line feeds.
std::string ToFileLineEnds(const std::string& text);
std::string ReadTextFile(const fs::path& file);
void WriteTextFile(const fs::path& file, const std::string& text);

// Typed field access; a field of the wrong type is an error naming file and field.
// Every key read is remembered, so that a reader can refuse the ones it does not know
// (a misspelt field is an error, never a silent default).
class Fields {
 public:
  Fields(const Json& json, fs::path file, std::string where = {});
  const fs::path& file() const { return file_; }
  bool Has(const char* key) const;
  bool Bool(const char* key, bool fallback) const;
  int32_t Int(const char* key, int32_t fallback) const;
  double Real(const char* key, double fallback) const;
  std::string String(const char* key, const std::string& fallback) const;
  const Json& At(const char* key) const;
  // The file a field names, relative to dir; a missing file is an error naming the field.
  fs::path ExistingFile(const char* key, const fs::path& dir) const;
  [[noreturn]] void Fail(const std::string& message) const;
  // Fails on the first key that no accessor has looked at.
  void RejectUnknown() const;

 private:
  void Saw(const char* key) const;
  const Json& json_;
  fs::path file_;
  std::string where_;
  mutable std::vector<std::string> seen_;
};

// Names of each resource kind in index order; empty names are empty slots.
struct NameTable {
  std::vector<std::string> names;
  // Index of a name; -1 for null; an unknown name is an error reported by the caller.
  int32_t Find(const std::string& name) const;
  std::string Name(int32_t index) const;  // "" when not a valid index
};

struct ProjectNames {
  NameTable sounds, sprites, backgrounds, paths, scripts, fonts, timelines, objects, rooms;
};

// Every piece of code a project holds, with the file it came from, so that the pack
// step can compile it with the runner's compiler and name the file of an error.
struct CodeSource {
  std::string storedText;
  fs::path file;
  std::string where;  // for code written inside a JSON file: which piece it is
};
std::vector<CodeSource>& CollectedCode();
// Reads a code file, records it for the compile check and returns its stored text.
std::string ReadCodeFile(const fs::path& file);
// The code file a field names, relative to dir.
std::string ReadCodeField(const Fields& f, const char* key, const fs::path& dir);

// A reference to a resource by name (null or absent: -1). Unknown names are errors.
int32_t ResolveName(const Fields& f, const char* key, const NameTable& table, const char* kind);
// The name of a resource index for writing: null for -1 or an index with no name.
Json NameOrNull(const NameTable& table, int32_t index);

}  // namespace hearth::pack
