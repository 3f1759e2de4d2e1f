show_debug_message("alarm 1 of sleeper");
