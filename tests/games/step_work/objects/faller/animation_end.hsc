show_debug_message("animation end of " + string(id));
