#pragma once
// Dialogs without a window: each one prints a line (its kind and text) to standard
// output and takes its answer from the input script, if it has one due.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hearth {

// True when dialogs are shown as windows: a display exists, the run is not headless
// and SDL's video driver is a real one.
bool DialogsHaveWindows();

// Prints "kind: text" (line breaks of the text shown as spaces) and returns the
// scripted answer, when one is due.
std::optional<std::string> HeadlessDialog(std::string_view kind, std::string_view text);
// Prints the line of a display that takes no answer (splash screens, game information).
void HeadlessDisplay(std::string_view kind, std::string_view text);

// Routes the printed lines to a sink instead (tests read them).
void SetDialogLineSink(std::function<void(std::string_view)> sink);

}  // namespace hearth
