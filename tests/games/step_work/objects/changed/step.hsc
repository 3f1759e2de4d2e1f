show_debug_message("changed step of " + string(id));
