#pragma once
// Helpers shared by the test programs.

#include <filesystem>
#include <string>
#include <vector>

#include "code/function_registry.h"
#include "code/rvalue.h"
#include "game_writer.h"

namespace hearth::test {

// A fresh directory removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Collects every message the runner would show, for the lifetime of the object.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  const std::vector<std::string>& messages() const { return messages_; }
  std::string last() const { return messages_.empty() ? std::string() : messages_.back(); }

 private:
  std::vector<std::string> messages_;
};

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

// Result of running the hearth executable.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Runs the built hearth executable (or another program) with arguments, headless.
// extraEnv entries are "NAME=value" and replace variables of the same name.
RunResult RunProgramCapture(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::string>& extraEnv = {});
std::string HearthExecutable();

// Calls a registered built-in function by name the way compiled code does: the argument
// slots with the given ones filled, for `self` and `other`. Fails the test when no
// function has the name and, with checkCount, when its fixed argument count differs.
RValue CallRegistered(std::string_view name, const std::vector<RValue>& arguments, CInstance* self = nullptr,
                      CInstance* other = nullptr, bool checkCount = true);

// This process's environment with the given "NAME=value" entries replacing their namesakes.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra);
// True when an executable of that name is on PATH.
bool OnPath(const std::string& program);

// Runs this test program again under its own Xvfb (xvfb-run), with only the tests of
// `childFilter` and the extra environment entries; the child runs with SDL's X11 driver
// and HEARTH_XVFB_CHILD=1. A server number of its own (moved by `salt`) and an authority
// file in `dir` keep other X servers started at the same time apart; a loaded machine can
// still lose the race for a server now and then, so the child gets three tries.
RunResult RunSelfUnderXvfb(const std::string& childFilter, const std::filesystem::path& dir,
                           const std::vector<std::string>& extraEnv = {}, int salt = 0);

}  // namespace hearth::test
