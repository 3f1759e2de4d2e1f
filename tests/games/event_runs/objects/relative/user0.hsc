action_move_to(100, 0);
show_debug_message("  absolute in user 0: " + string(x));
