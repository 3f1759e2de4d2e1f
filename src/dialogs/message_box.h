#pragma once
// The message window and the pop-up menu: shown modally in a window of their own when
// a display exists, answered from the input script (or by default) when headless.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

// "#" becomes a line break; a backslash right before "#" is dropped and keeps the "#".
std::string ExpandLineBreaks(std::string_view text);

// The character after "&" in a caption, upper case; 0 without one.
char ButtonShortcut(std::string_view caption);
// The caption as shown: "&" marks dropped ("&&" shows one "&").
std::string ButtonLabel(std::string_view caption);

// The buttons with non-empty captions are shown; returns the button chosen (1 to 3), 0
// for Esc. Headless, the answer is a button number or caption, and `fallback` without one.
int ShowMessageBox(std::string_view kind, std::string_view text, const std::string (&captions)[3], int fallback);

// The input field starts with `initial`; returns its text however the window closed.
std::string AskText(std::string_view kind, std::string_view text, std::string_view initial);

// The captions of a menu text: split at "|", "-" items are separators (kept as "-").
std::vector<std::string> MenuEntries(std::string_view items);
// Returns the number of the item chosen (separators not counted), or -1 for none.
// x, y are screen coordinates; headless the answer is an item number or caption.
int ShowPopupMenu(std::string_view items, int32_t x, int32_t y);

// Text to integer as the input field's answer is read: optional spaces and sign, then
// decimal digits only; false when it is not such a number or does not fit 32 bits.
bool ParseDialogInteger(std::string_view text, int32_t& value);

}  // namespace hearth
