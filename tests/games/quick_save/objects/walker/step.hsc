x += 1;
show_debug_message(string(x));
