#pragma once
// The error window: every error of the run in a read-only memo, with Abort, Ignore,
// Copy and Clear. Shown modally in an SDL window of its own with its own GL context.

#include <string>
#include <string_view>

namespace hearth {

// Appends the text to the memo and shows the window until the player answers; true
// when the answer is Ignore (offered only for errors that are not fatal). Closing the
// window counts as Abort.
bool ShowErrorWindow(std::string_view text, bool fatal);

// The memo keeps every error shown during the run: an empty line, a line of 43
// underscores, then the text's lines (split at carriage returns, line feeds dropped).
void AppendToErrorMemo(std::string_view text);
const std::string& ErrorMemoText();
void ClearErrorMemo();

}  // namespace hearth
