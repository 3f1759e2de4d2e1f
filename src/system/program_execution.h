#pragma once
// Starting other programs for a game. Nothing goes through a shell: the argument text
// is split into words the way a Windows program splits its command line, so text
// from a game can never run commands of its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

// Words separated by blanks; double quotes group words ("" inside quotes is one
// quote); backslashes are literal except before a quote, where 2n of them give n
// and 2n+1 give n and a literal quote.
std::vector<std::string> SplitCommandLine(std::string_view text);

// Starts program with the words of arguments in the working directory; with wait
// keeps the window alive until it has exited. False when it could not be started.
bool ExecuteProgram(std::string_view program, std::string_view arguments, bool wait);

// Opens a file or web address with the desktop's opener (xdg-open); a file that is
// itself a program is started with the arguments instead.
bool ExecuteShell(std::string_view file, std::string_view arguments);

// Runs argv[0] (searched on PATH) with argv and returns what it wrote to standard output,
// without trailing line ends: "" when it failed or was cancelled (a non-zero exit),
// nothing when it could not be started. Used for the desktop's own choosers.
std::optional<std::string> CaptureProgramOutput(std::vector<std::string> argv);

}  // namespace hearth
