/*
 * Sets up each test as follows: the runner is assembled, the process's working directory moves
 * into a temporary work folder, and XDG_CONFIG_HOME points at a temporary config folder. TearDown
 * restores both and closes files the game left open. Call looks a builtin up by name and runs its
 * handler directly. The error macros read and clear the shared error state, so each check consumes
 * the error left by the calls before it.
 */
#pragma once
// A game's view of the file functions: a fresh working directory and configuration
// folder, the functions called through the registry, and the last run-time error.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "code/error_report.h"
#include "code/function_registry.h"
#include "base/runner_state.h"
#include "system/system_state.h"
#include "test_support.h"
#include "runner/assemble.h"

namespace hearth::test {

class GameFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssembleRunner();
    // The old directory is kept for TearDown. From here on, relative game file names resolve
    // inside the work folder.
    previous_ = std::filesystem::current_path();
    std::filesystem::create_directories(dir_ / "work");
    std::filesystem::current_path(dir_ / "work");
    // Both the old value and whether it existed are kept, so TearDown can unset a variable that
    // was unset instead of leaving it empty.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    savedXdg_ = xdg ? xdg : "";
    hadXdg_ = xdg != nullptr;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    Runner().SecureMode = false;
    Runner().GameId = 42;
    // Open files, secure mode and errors left by an earlier test would otherwise carry into this
    // one.
    CloseAllGameFiles();
    ClearError();
  }
  void TearDown() override {
    CloseAllGameFiles();
    Runner().SecureMode = false;
    std::filesystem::current_path(previous_);
    if (hadXdg_) {
      setenv("XDG_CONFIG_HOME", savedXdg_.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

  // If the name is not registered, a failure is recorded and an undefined RValue comes back. The
  // argument count is checked only for functions with a fixed count, that is, one of 0 or more.
  static RValue Call(const char* name, std::initializer_list<RValue> args = {}) {
    const int index = FindBuiltinFunction(name);
    EXPECT_GE(index, 0) << name << " is not registered";
    if (index < 0) return RValue();
    RValue argv[kMaxFunctionArguments];
    int argc = 0;
    for (const RValue& a : args) argv[argc++] = a;
    const RegisteredFunction& f = RegisteredFunctions()[static_cast<size_t>(index)];
    if (f.argumentCount >= 0) {
      EXPECT_EQ(f.argumentCount, argc) << name;
    }
    RValue result;
    // Handlers run with no self or other instance.
    f.handler(nullptr, nullptr, argc, argv, result);
    return result;
  }
  // Real and Text return the matching field of the result without checking its kind.
  static double Real(const char* name, std::initializer_list<RValue> args = {}) { return Call(name, args).real; }
  static std::string Text(const char* name, std::initializer_list<RValue> args = {}) {
    return Call(name, args).string.str();
  }

  static void ClearError() {
    GetErrorState().occurred = false;
    GetErrorState().last.clear();
  }
  // The last run-time error since the previous call ("" when none).
  static std::string TakeError() {
    // A message counts only while the occurred flag is set.
    std::string last = GetErrorState().occurred ? GetErrorState().last : std::string();
    ClearError();
    return last;
  }

  std::filesystem::path Work(const std::string& name) const { return dir_ / "work" / name; }
  std::filesystem::path Config() const { return dir_ / "config"; }

  TempDir dir_;

 private:
  std::filesystem::path previous_;
  std::string savedXdg_;
  bool hadXdg_ = false;
};

// Error texts carry the heading of the running event before the message.
inline bool ErrorEndsWith(const std::string& error, const std::string& message) { return error.ends_with(message); }
// Both macros clear the error through TakeError, so each expected error must be checked before
// later calls can add another.
#define EXPECT_ERROR(message) EXPECT_PRED2(::hearth::test::ErrorEndsWith, TakeError(), std::string(message))
#define EXPECT_NO_ERROR() EXPECT_EQ(TakeError(), "")

}  // namespace hearth::test
