#pragma once
// The error window: every error of the run in a read-only memo, with Abort, Ignore,
// Copy and Clear. Shown modally in a window of its own.

#include <string_view>

namespace hearth {

// Appends the text to the memo and shows the window until the player answers; true
// when the answer is Ignore (offered only for errors that are not fatal).
bool ShowErrorWindow(std::string_view text, bool fatal);

}  // namespace hearth
