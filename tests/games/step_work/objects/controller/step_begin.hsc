steps += 1;
if (steps == 4) game_end(); else show_debug_message("-- step " + string(steps));
