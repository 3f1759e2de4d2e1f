steps += 1;
show_debug_message("-- step " + string(steps));
