/*
 * Shows the runner's messages and yes/no questions: to a sink when one is set, otherwise in an SDL
 * message box when a display exists, otherwise on standard error. Text meant for the box or the
 * terminal first has its carriage returns turned into newlines.
 */
#include "base/messages.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "base/runner_state.h"

namespace hearth {

namespace {
// The runner's texts use carriage returns as line breaks.
std::string ForTerminal(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      // A "\r\n" pair becomes a single newline rather than two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}
std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}
}  // namespace

void SetMessageSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

void ShowMessage(std::string_view text) {
  if (Sink()) {
    // The sink receives the original text, with its carriage returns still in place.
    Sink()(text);
    return;
  }
  const std::string plain = ForTerminal(text);
  // If the box cannot be shown, the message falls through to standard error.
  if (HasDisplay() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "hearth", plain.c_str(), nullptr) == 0) {
    return;
  }
  std::fprintf(stderr, "%s\n", plain.c_str());
  std::fflush(stderr);
}

bool AskYesNo(std::string_view text) {
  if (Sink()) {
    Sink()(text);
    // With a sink set, every question is answered No.
    return false;
  }
  const std::string plain = ForTerminal(text);
  if (!HasDisplay()) {
    std::fprintf(stderr, "%s (answered No: no display)\n", plain.c_str());
    return false;
  }
  // Enter selects Yes (id 1) and Escape selects No (id 0); the result is Yes only when id 1 comes
  // back.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, nullptr, "hearth", plain.c_str(), 2, buttons, nullptr};
  int pressed = 0;
  // If the dialog fails, the answer is No.
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return false;
  return pressed == 1;
}

}  // namespace hearth
