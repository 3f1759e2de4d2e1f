#pragma once
// Plain modal messages of the runner shell: a message box when a display exists,
// standard error otherwise.

#include <functional>
#include <string_view>

namespace hearth {

void ShowMessage(std::string_view text);
// Yes/No confirmation; without a display the answer is No.
bool AskYesNo(std::string_view text);

// Routes every message to a sink instead (tests read what the player would see).
void SetMessageSink(std::function<void(std::string_view)> sink);

}  // namespace hearth
