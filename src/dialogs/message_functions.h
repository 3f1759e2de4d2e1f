#pragma once

namespace hearth {

// The message window, menus and the platform's choosers ("show_message", "get_string",
// "message_*", "show_menu", "get_color", "get_open_filename", "show_error" ...).
void RegisterDialogFunctions();

}  // namespace hearth
