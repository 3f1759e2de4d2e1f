show_debug_message('third room, kind ' + string(transition_kind) + ' screen ' + string(draw_getpixel(1, 1)));
game_end();
