// hearth-pack: project folders to game files and standalone games, and back.
//   hearth-pack PROJECT_DIR -o GAME.game [--seed N]
//   hearth-pack PROJECT_DIR --exe GAME [--seed N]
//   hearth-pack --unpack GAME -o DIR
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "base/executable_search.h"
#include "project.h"
#include "project_json.h"
#include "runner/assemble.h"
#include "runner/game_loader.h"
#include "base/messages.h"
#include "base/runner_state.h"
#include "base/stream.h"

namespace {

constexpr const char* kUsage =
    "usage: hearth-pack PROJECT_DIR -o GAME.game [--seed N]\n"
    "       hearth-pack PROJECT_DIR --exe GAME [--seed N]\n"
    "       hearth-pack --unpack GAME -o DIR\n"
    "       hearth-pack --help | --version\n"
    "\n"
    "--exe builds a standalone game from the runner found as $HEARTH_EXE, else the\n"
    "hearth beside hearth-pack, else the one of the build tree hearth-pack was built in,\n"
    "else hearth on PATH.\n";

// Prints the usage text to standard error and returns 2, the exit status that every command-line
// mistake in main ends with, whether returned directly or passed to std::exit.
int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The runner executable that standalone games are built from, or empty with every
// place that was looked at named in `tried`.
std::string RunnerExecutable(std::string& tried) {
  std::vector<std::filesystem::path> candidates;
  // A set, non-empty HEARTH_EXE is the only place looked at. When it does not name an executable
  // file, tried names it alone and the search stops without the other candidates.
  if (const char* env = std::getenv("HEARTH_EXE"); env && *env) {
    // Named on purpose: no other place stands in for it.
    if (hearth::IsExecutableFile(env)) return env;
    tried = std::string(env) + " ($HEARTH_EXE)";
    return {};
  }
  // Otherwise the candidates are tried in order: the hearth beside this program's own executable,
  // then the build-tree runner when one was compiled in, then each hearth found on PATH. The first
  // executable one wins.
  char self[PATH_MAX];
  // readlink does not terminate its result, so one byte is kept back and the string is built from
  // the returned length; a failed call (n of -1) just skips this candidate.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) candidates.push_back(std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path() / "hearth");
#ifdef HEARTH_BUILD_TREE_RUNNER
  candidates.emplace_back(HEARTH_BUILD_TREE_RUNNER);
#endif
  for (auto& onPath : hearth::PathCandidates("hearth")) candidates.push_back(std::move(onPath));
  for (const auto& c : candidates) {
    if (hearth::IsExecutableFile(c)) return c.string();
  }
  // Every candidate ends up in tried, separated by commas, so the error message lists the whole
  // search in the order it was made.
  for (const auto& c : candidates) tried += (tried.empty() ? "" : ", ") + c.string();
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hearth;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string project, output, exe, unpack;
  pack::PackOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Consumes the argument after an option; an option given last with no value prints a message
    // and exits with the usage status.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "hearth-pack: %s needs a value\n", a.c_str());
        std::exit(Usage());
      }
      return args[++i];
    };
    if (a == "-o") {
      output = value();
    } else if (a == "--exe") {
      exe = value();
    } else if (a == "--unpack") {
      unpack = value();
    } else if (a == "--seed") {
      const std::string text = value();
      try {
        // An optional holding 0 still counts as set, so --seed 0 fixes the seed like any other
        // number. Text that stoul cannot parse at all ends the run with status 2.
        options.seed = static_cast<uint32_t>(std::stoul(text));
      } catch (...) {
        std::fprintf(stderr, "hearth-pack: --seed needs a whole number, not '%s'\n", text.c_str());
        return 2;
      }
    } else if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("hearth-pack %s\n", HEARTH_VERSION);
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "hearth-pack: unknown option %s\n", a.c_str());
      return Usage();
    } else if (project.empty()) {
      project = a;
    } else {
      return Usage();
    }
  }

  if (!unpack.empty()) {
    // Unpacking needs -o for the folder and takes no project folder.
    if (output.empty() || !project.empty()) return Usage();
    Runner().options.headless = true;  // loading messages go to standard error
    AssembleRunner();  // function actions resolve their functions as the runner does
    if (!LoadGameFile(unpack)) return 1;
    try {
      pack::WriteProjectFromLoadedGame(output);
    } catch (const pack::ProjectError& e) {
      std::fprintf(stderr, "hearth-pack: %s\n", e.what());
      return 1;
    }
    return 0;
  }

  // Packing needs a project and exactly one of -o and --exe; giving both or neither prints the
  // usage text.
  if (project.empty() || (output.empty() == exe.empty())) return Usage();
  try {
    // The project is read and checked into a game file's bytes once; those bytes are then either
    // saved as they are or joined to the runner's bytes.
    const CStream container = WriteGameFile(pack::ReadProject(project, options));
    if (!output.empty()) {
      if (!container.SaveToFile(output)) throw pack::ProjectError(output, "cannot be written");
    } else {
      CStream runner;
      std::string tried;
      const std::string runnerPath = RunnerExecutable(tried);
      if (runnerPath.empty()) {
        throw pack::ProjectError("hearth", "the runner was not found (looked at " + tried +
                                               "); name it with HEARTH_EXE");
      }
      if (!runner.LoadFromFile(runnerPath)) throw pack::ProjectError(runnerPath, "cannot be read (the runner)");
      CStream standalone(MakeStandaloneGame(runner.Bytes(), container));
      if (!standalone.SaveToFile(exe)) throw pack::ProjectError(exe, "cannot be written");
      // Adds execute permission for owner, group and others on top of the saved file's existing
      // permissions, so the standalone game can be started directly.
      std::filesystem::permissions(exe, std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                            std::filesystem::perms::others_exec,
                                   std::filesystem::perm_options::add);
    }
  } catch (const pack::ProjectError& e) {
    // Any ProjectError from reading, finding the runner or writing ends packing with status 1 and
    // its message on standard error.
    std::fprintf(stderr, "hearth-pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
