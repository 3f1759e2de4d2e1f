#pragma once
// The runner's command line:
//   hearth [--headless] [--debug] [--frames N] [--no-pace] [--seed N] GAMEFILE [-- game args]
//   hearth --eval FILE [--scripts DIR]
//   hearth --list-functions
//   hearth --help | --version

#include <optional>
#include <string>
#include <vector>

#include "base/runner_state.h"

namespace hearth {

struct CommandLine {
  enum class Mode { Run, Eval, ListFunctions, Help, Version } mode = Mode::Run;
  RunOptions options;
  std::string gameFile;  // empty: ask (or read ourselves when not named "hearth")
  std::string evalFile;
  std::string scriptsDir;
  std::vector<std::string> screenshots;  // "N:FILE"
  std::string inputFile, recordFile;
};

// Parses argv[1..]; on a malformed line returns nothing and fills error.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace hearth
