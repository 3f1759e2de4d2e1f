steps += 1;
if (steps == 6) game_end();
else show_debug_message("-- step " + string(steps) + ", images " + string(image_index) + " " + string(boxed.image_index));
