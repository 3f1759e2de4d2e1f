show_debug_message("alarm of " + string(id));
alarm[0] = 2;
