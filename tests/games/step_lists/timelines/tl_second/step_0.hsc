show_debug_message("tl_second of " + string(id));
