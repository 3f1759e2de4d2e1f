show_debug_message('after the fade, kind ' + string(transition_kind) + ' screen ' + string(draw_getpixel(1, 1)));
show_debug_message('defined ' + string(transition_define(30, 'scr_wipe')) + ' ' + string(transition_exists(30))
                   + ' ' + string(transition_exists(22)));
transition_steps = 2;
transition_kind = 30;
room_goto_next();
