show_debug_message("faller at " + string(y) + " speed " + string(vspeed));
