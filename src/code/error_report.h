#pragma once
// The one way in which errors are reported: compile and run-time errors get their
// heading here and are shown, logged and kept for "error_occurred"/"error_last".

#include <string>
#include <string_view>

namespace hearth {

struct ErrorState {
  bool occurred = false;  // "error_occurred"
  std::string last;       // "error_last"
};
ErrorState& GetErrorState();

// Puts the heading of the running event before the message, then ReportError.
void ReportRunError(std::string_view message, bool fatal);
// Shows, logs and keeps the text; a fatal error ends the game.
void ReportError(std::string_view text, bool fatal);

}  // namespace hearth
