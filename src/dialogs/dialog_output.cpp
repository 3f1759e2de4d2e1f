#include "dialogs/dialog_output.h"

#include <cstdio>
#include <cstdlib>

#include "base/runner_state.h"
#include "world/input_script.h"

namespace hearth {

namespace {

std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}

}  // namespace

bool DialogsHaveWindows() {
  // SDL's offscreen and dummy drivers show nothing a player could answer.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string_view d = driver ? driver : "";
  return HasDisplay() && d != "offscreen" && d != "dummy";
}

void HeadlessDisplay(std::string_view kind, std::string_view text) {
  // One line per dialog, whatever the text holds, so that a run's output reads line by line.
  std::string line(kind);
  line += ": ";
  for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
  if (Sink()) {
    Sink()(line);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

std::optional<std::string> HeadlessDialog(std::string_view kind, std::string_view text) {
  HeadlessDisplay(kind, text);
  std::string answer;
  if (TakeScriptedAnswer(answer)) return answer;
  return std::nullopt;
}

void SetDialogLineSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

}  // namespace hearth
