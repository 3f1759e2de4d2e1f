#pragma once
// The miscellaneous family: the window handle, process priority, variables by name,
// the clipboard, and dates and times.

#include <string>

namespace hearth {

// The nice value "set_program_priority" asks for: -3 idle ... 3 realtime, others normal.
int NiceValueForPriority(long long priority);

// The clipboard: the system's when SDL's video runs, otherwise one of the process's own.
bool ClipboardHasText();
void SetClipboardText(const std::string& text);
std::string ClipboardText();

void RegisterMiscFunctions();
// The dates and times, last of the family.
void RegisterDateFunctions();

}  // namespace hearth
