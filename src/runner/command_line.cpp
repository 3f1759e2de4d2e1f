/*
 * Turns the runner's argument list into a CommandLine, or into an error message, and supplies the
 * usage text. ParseCommandLine walks the arguments once, from left to right. Options that take a
 * value consume the next argument through needValue, and whole-number options are checked by
 * ParseInteger. The first bare argument becomes the game file, a second bare argument is an error,
 * and everything after "--" goes to the game untouched.
 */
#include "runner/command_line.h"

#include <charconv>

namespace hearth {

namespace {

// from_chars takes a leading minus but no plus sign or spaces, and end must reach the end of the
// text. So "12" gives 12, while "12x" and the empty string both return false.
bool ParseInteger(const std::string& text, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string UsageText() {
  return "usage: hearth [options] GAMEFILE|PROJECT_DIR [-- game arguments]\n"
         "       hearth --eval FILE [--scripts DIR]\n"
         "\n"
         "options:\n"
         "  --headless       run without a window; messages go to standard error\n"
         "  --frames N       end the game after step N\n"
         "  --no-pace        run the steps back to back instead of at the room speed\n"
         "  --seed N         seed the random generator with N at every game start\n"
         "  --screenshot N:FILE  write the game region as PNG after step N is drawn\n"
         "  --input FILE     replay scripted input;  --record FILE  record the input\n"
         "  --debug          run in debug mode, with the debug window beside the game\n"
         "  --audio-out FILE write the game's mixed sound to FILE (WAV) in game time:\n"
         "                   each step adds 1/room_speed seconds; nothing goes to the device\n"
         "  --eval FILE      compile and run FILE as a program\n"
         "  --scripts DIR    with --eval: every DIR/NAME.hsc becomes the script NAME\n"
         "  --list-functions list every built-in function: index, name, argument count\n"
         "                   (-1: any number) and family, in registry order\n"
         "  --help, --version\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  // Returns a pointer into args and moves i onto the value, so the loop's ++i lands on the
  // argument after it. For an option given as the last argument, it fills error and returns null.
  auto needValue = [&](size_t& i, const std::string& option) -> const std::string* {
    if (i + 1 >= args.size()) {
      error = "option " + option + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // For example, "game.gm -- --frames 3" gives gameFile "game.gm" and gameArguments {"--frames",
    // "3"}, with no option parsing after the "--".
    if (a == "--") {
      cl.options.gameArguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    // Mode options do not stop parsing, and the last one wins: "--eval x --help" ends in Help mode
    // with evalFile still set.
    if (a == "--help" || a == "-h") {
      cl.mode = CommandLine::Mode::Help;
    } else if (a == "--version") {
      cl.mode = CommandLine::Mode::Version;
    } else if (a == "--list-functions") {
      cl.mode = CommandLine::Mode::ListFunctions;
    } else if (a == "--headless") {
      cl.options.headless = true;
    } else if (a == "--debug") {
      cl.options.debug = true;
    } else if (a == "--no-pace") {
      cl.options.noPace = true;
    } else if (a == "--frames" || a == "--seed") {
      const std::string* v = needValue(i, a);
      int64_t n = 0;
      if (!v) return std::nullopt;
      // Only --frames rejects negatives; "--seed -5" is accepted and seeds with -5.
      if (!ParseInteger(*v, n) || (a == "--frames" && n < 0)) {
        error = "option " + a + " needs a whole number, not '" + *v + "'";
        return std::nullopt;
      }
      if (a == "--frames") {
        cl.options.frames = n;
      } else {
        cl.options.hasSeed = true;
        cl.options.seed = n;
      }
    } else if (a == "--eval" || a == "--scripts" || a == "--screenshot" || a == "--input" || a == "--record" ||
               a == "--audio-out") {
      const std::string* v = needValue(i, a);
      if (!v) return std::nullopt;
      if (a == "--eval") {
        cl.mode = CommandLine::Mode::Eval;
        cl.evalFile = *v;
      } else if (a == "--scripts") {
        cl.scriptsDir = *v;
      } else if (a == "--screenshot") {
        // Screenshots accumulate and stay unparsed as "N:FILE", while every other repeated value
        // option keeps only its last value.
        cl.screenshots.push_back(*v);
      } else if (a == "--input") {
        cl.inputFile = *v;
      } else if (a == "--audio-out") {
        cl.options.audioOut = *v;
      } else {
        cl.recordFile = *v;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      error = "unknown option " + a;
      return std::nullopt;
    } else if (cl.gameFile.empty()) {
      cl.gameFile = a;
    } else {
      error = "more than one game file given ('" + cl.gameFile + "' and '" + a + "'); game arguments go after --";
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace hearth
