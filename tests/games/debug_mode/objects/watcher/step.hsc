n += 1;
show_debug_message('step ' + string(n));
if (n == 3) game_end();
